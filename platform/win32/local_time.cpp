#include <windows.h>

#include "platform/local_time.h"

namespace platform {

// Seconds from 1 January 1601 to 1 January 1970.
static const int64_t kUnixEpochInFileTimeSeconds = 11644473600LL;
// FILETIME's range as SYSTEMTIME converts it (years up to 30827).
static const int64_t kMaxFileTimeSeconds = 0x7FFFFFFFFFFFFFFFLL / 10000000LL;

bool UtcToLocalWallTime(int64_t utc_seconds, LocalDateTime* local) {
  if (utc_seconds < -kUnixEpochInFileTimeSeconds ||
      utc_seconds > kMaxFileTimeSeconds - kUnixEpochInFileTimeSeconds)
    return false;
  uint64_t ticks = static_cast<uint64_t>(utc_seconds + kUnixEpochInFileTimeSeconds) * 10000000ULL;
  FILETIME file_time;
  file_time.dwLowDateTime = static_cast<DWORD>(ticks);
  file_time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  SYSTEMTIME utc;
  SYSTEMTIME wall;
  if (!FileTimeToSystemTime(&file_time, &utc)) return false;
  // Null: the zone currently set, with its rules for the date converted.
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &wall)) return false;
  *local = LocalDateTime{wall.wYear, wall.wMonth, wall.wDay,
                         wall.wHour, wall.wMinute, wall.wSecond};
  return true;
}

}  // namespace platform
