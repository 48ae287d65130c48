// The library's small process-wide state: whether it is started, how often
// it has been started, and the current local date.
#pragma once

#include <stdint.h>

namespace kalendo {

extern bool Started;         // set by dllstartup, cleared by dllshutdown
extern int32_t StartCount;   // dllstartup calls so far
extern uint16_t CurYear;     // 0 until the first RefreshToday
extern uint16_t CurMonth;    // [1, 12] after it
extern uint16_t CurDay;      // [1, 31] after it
extern uint16_t TableYear;   // year of the table built last; 0 before any

// Reads the local date from the clock (platform::LocalNow) into CurYear,
// CurMonth and CurDay.
void RefreshToday();

}  // namespace kalendo
