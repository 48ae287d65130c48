// Easter Day by the Gregorian rule and the eight days that move with it.
#pragma once

#include "kalendo/calendar.h"
#include "kalendo/year_table.h"

namespace kalendo {

// Easter Day of a Gregorian year, 22 March to 25 April. Preconditions:
// year in [1, 9999] (the rule holds for any positive year).
MonthDay EasterDay(int year);

// Places the eight Easter-based days of `year` in `table`, over the fixed
// days already there.
void PlaceMovableFeasts(YearTable& table, int year);

// Whether `date` of `year` is one of the Easter-based days that
// Annunciation Day gives way to (Easter Day and Palm Sunday).
bool AnnunciationGivesWayOn(int year, MonthDay date);

}  // namespace kalendo
