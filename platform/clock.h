// System clock: UTC as a Windows file time and the local date and time.
//
// Logic code reads the clock only through a Clock it is given: the
// system's (SystemClock) in the shipped libraries, a test's own with its
// context in the tests. Nothing replaces the clock process-wide.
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

// A clock and its context, passed to whoever reads the time.
struct Clock {
  // 100-nanosecond units since 1 January 1601, UTC.
  uint64_t (*utc_now)(void* context);
  LocalDateTime (*local_now)(void* context);
  void* context;

  uint64_t UtcNow() const { return utc_now(context); }
  LocalDateTime LocalNow() const { return local_now(context); }
};

// The system's clock: the two readings below.
Clock SystemClock();

// Seconds since 1970-01-01 00:00 UTC of a file time, cut to the second.
inline int64_t UnixSecondsOfFileTime(uint64_t file_time) {
  return static_cast<int64_t>(file_time / 10000000ULL) - 11644473600LL;
}
// The file time of such seconds. Preconditions: not before 1601.
inline uint64_t FileTimeOfUnixSeconds(int64_t seconds) {
  return static_cast<uint64_t>(seconds + 11644473600LL) * 10000000ULL;
}

// The system's own readings (implemented per OS).
uint64_t SystemUtcNowFileTime();
LocalDateTime SystemLocalNow();

}  // namespace platform

#endif
