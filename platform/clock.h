// System clock: UTC as a Windows file time and the local date and time.
//
// Logic code reads the clock only through these functions. Unit tests set a
// fake clock with OverrideClock; the shipped libraries never call it, so
// they always read the system clock.
#ifndef PLATFORM_CLOCK_H
#define PLATFORM_CLOCK_H

#include <stdint.h>

namespace platform {

struct LocalDateTime {
  int year;    // [1601, 30827]
  int month;   // [1, 12]
  int day;     // [1, 31]
  int hour;    // [0, 23]
  int minute;  // [0, 59]
  int second;  // [0, 59]
};

// 100-nanosecond units since 1 January 1601, UTC.
uint64_t UtcNowFileTime();
LocalDateTime LocalNow();

// Seconds since 1970-01-01 00:00 UTC of a file time, cut to the second.
inline int64_t UnixSecondsOfFileTime(uint64_t file_time) {
  return static_cast<int64_t>(file_time / 10000000ULL) - 11644473600LL;
}
// The file time of such seconds. Preconditions: not before 1601.
inline uint64_t FileTimeOfUnixSeconds(int64_t seconds) {
  return static_cast<uint64_t>(seconds + 11644473600LL) * 10000000ULL;
}

using UtcNowFn = uint64_t (*)();
using LocalNowFn = LocalDateTime (*)();
// Replaces the clock for tests; a null function restores the system's.
void OverrideClock(UtcNowFn utc_now, LocalNowFn local_now);

// The system's own readings (implemented per OS).
uint64_t SystemUtcNowFileTime();
LocalDateTime SystemLocalNow();

}  // namespace platform

#endif
