// The clock file of the tests: one line "YYYY-MM-DD HH:MM:SS", the local
// date and time, which a test rewrites whole between two calls.
#pragma once

#include <stdio.h>

#include "platform/clock.h"

namespace test_support {

// The time in the file at `path`; false when the file cannot be opened or
// does not start with the six numbers.
inline bool ReadClockFile(const char* path, platform::LocalDateTime* out) {
  FILE* file = path ? fopen(path, "r") : nullptr;
  if (!file) return false;
  platform::LocalDateTime t{};
  int read = fscanf(file, "%d-%d-%d %d:%d:%d", &t.year, &t.month, &t.day, &t.hour,
                    &t.minute, &t.second);
  fclose(file);
  if (read != 6) return false;
  *out = t;
  return true;
}

}  // namespace test_support
