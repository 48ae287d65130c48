// The days of the Finnish calendar that keep their date or their place in
// a week of dates, and Annunciation Day.
#pragma once

#include "kalendo/year_table.h"

namespace kalendo {

// Places the fixed-date and weekday-anchored days of `year` in the year
// `table`, in table order (where two meet on one day the order decides the
// text). Preconditions: the table holds `year`'s weekdays.
void PlaceFixedDays(YearTable& table, int year);

// Places Annunciation Day of `year`: the Sunday among 22 to 28 March, or
// the Sunday before Palm Sunday when that Sunday is Easter Day or Palm
// Sunday. Preconditions: the table holds `year`'s weekdays.
void PlaceAnnunciation(YearTable& table, int year);

}  // namespace kalendo
