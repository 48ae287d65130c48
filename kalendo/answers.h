// The library's start and stop and its three data functions, for the
// current local date. Each data function reads the clock first; the table
// is built by StartUp, and again by a data function that finds the year
// changed since (so the new year's movable days are in place).
//
// Returned texts are owned here: each function keeps its own result, valid
// until that function is called again.
#pragma once

#include <stdint.h>

namespace kalendo {

// dllstartup: counts the start, sets Started, reads today and builds its
// year. Returns the new start count (1, 2, ...).
int32_t StartUp();
// dllshutdown: clears Started, keeps the table. Returns 0.
int32_t ShutDown();

// GetNameDay: the day's Finnish and/or Swedish names. Each switch is yes for
// "K", "k" or "1" and no for "E", "e" or "0"; "0" as separator is CR LF.
// Empty text while not started.
const char* NameDayText(const char* show_finnish, const char* show_swedish,
                        const char* separator);
// GetHoliday: the day's holiday text, with "." after it on a red day when
// the switch is "K" or "k".
const char* HolidayText(const char* red_switch);
// GetFlag: a copy of the picture path on a flag day, else empty text.
const char* FlagText(const char* picture_path);

}  // namespace kalendo
