#include <time.h>

#include "platform/local_time.h"

namespace platform {

bool UtcToLocalWallTime(int64_t utc_seconds, LocalDateTime* local) {
  time_t when = static_cast<time_t>(utc_seconds);
  if (static_cast<int64_t>(when) != utc_seconds) return false;
  tm parts;
  if (!localtime_r(&when, &parts)) return false;
  int year = parts.tm_year + 1900;
  if (year < 1601 || year > 30827) return false;
  // A leap second (tm_sec 60) is shown as the second before it.
  int second = parts.tm_sec > 59 ? 59 : parts.tm_sec;
  *local = LocalDateTime{year, parts.tm_mon + 1, parts.tm_mday,
                         parts.tm_hour, parts.tm_min, second};
  return true;
}

}  // namespace platform
