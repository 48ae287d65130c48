/*
 * Reads the realtime clock in two forms: 100-nanosecond units since 1601, and local calendar
 * fields.
 */
#include <time.h>

#include "platform/clock.h"

namespace platform {

// Seconds from 1 January 1601 to 1 January 1970.
static const uint64_t kUnixEpochInFileTimeSeconds = 11644473600ULL;

uint64_t SystemUtcNowFileTime() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  // The seconds move to the 1601 epoch before scaling. At 1 s and 250 ns past 1970 the part after
  // the epoch is 10000002 units.
  return (static_cast<uint64_t>(ts.tv_sec) + kUnixEpochInFileTimeSeconds) * 10000000ULL +
         static_cast<uint64_t>(ts.tv_nsec) / 100;
}

LocalDateTime SystemLocalNow() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  time_t now = ts.tv_sec;
  tm local;
  localtime_r(&now, &local);
  return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace platform
