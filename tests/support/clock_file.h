// The clock file of the tests: one line "YYYY-MM-DD HH:MM:SS", the local
// date and time, which a test rewrites whole between two calls; it may end
// in the local time's UTC offset, " +HHMM" or " -HHMM".
#pragma once

#include <stdio.h>

#include "platform/clock.h"

namespace test_support {

// The time in the file at `path`; false when the file cannot be opened or
// does not start with the six numbers. `offset_minutes` and `has_offset`,
// when given, take the offset (0 and false without one).
inline bool ReadClockFile(const char* path, platform::LocalDateTime* out,
                          int* offset_minutes = nullptr, bool* has_offset = nullptr) {
  FILE* file = path ? fopen(path, "r") : nullptr;
  if (!file) return false;
  platform::LocalDateTime t{};
  char sign = 0;
  int hhmm = 0;
  int read = fscanf(file, "%d-%d-%d %d:%d:%d %c%4d", &t.year, &t.month, &t.day, &t.hour,
                    &t.minute, &t.second, &sign, &hhmm);
  fclose(file);
  if (read < 6) return false;
  const bool offset = read == 8 && (sign == '+' || sign == '-');
  if (has_offset) *has_offset = offset;
  if (offset_minutes)
    *offset_minutes = offset ? (sign == '-' ? -1 : 1) * (hhmm / 100 * 60 + hhmm % 100) : 0;
  *out = t;
  return true;
}

}  // namespace test_support
