/*
 * Reads the system clock as UTC ticks or local calendar fields.
 */
#include <windows.h>

#include "platform/clock.h"

namespace platform {

uint64_t SystemUtcNowFileTime() {
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  // Joins two 32-bit halves: high 1 and low 5 give 4294967301.
  return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

LocalDateTime SystemLocalNow() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  return LocalDateTime{st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
}

}  // namespace platform
