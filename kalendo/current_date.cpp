/*
 * Holds the shared state as plain globals, with no lock around them.
 */
#include "kalendo/current_date.h"

#include "platform/clock.h"

namespace kalendo {

bool Started = false;
int32_t StartCount = 0;
uint16_t CurYear = 0;
uint16_t CurMonth = 0;
uint16_t CurDay = 0;
uint16_t TableYear = 0;

void RefreshToday() {
  // One reading supplies all three fields, so they cannot straddle midnight.
  platform::LocalDateTime now = platform::LocalNow();
  CurYear = static_cast<uint16_t>(now.year);
  CurMonth = static_cast<uint16_t>(now.month);
  CurDay = static_cast<uint16_t>(now.day);
}

}  // namespace kalendo
