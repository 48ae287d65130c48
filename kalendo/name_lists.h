// The two constant name-day lists, the same for every year: the Finnish and
// the Finland-Swedish names of each date, in Windows-1252, names separated
// by ", ". The lists are defined in two generated files, fin_name_list.cpp
// and swe_name_list.cpp (tools/namedays_to_cp1252.py); NameListEntry in
// name_lists.cpp.
#pragma once

namespace kalendo {

// Indexed [month - 1][day - 1]. 1 January is null (no entry); 29 February,
// 25 December and the day numbers past a month's end are empty text.
extern const char* const FinNameList[12][31];
extern const char* const SweNameList[12][31];

// The entry of a list for month 1-12 and day 1-31: empty text for a missing
// entry and for any date outside those ranges.
const char* NameListEntry(const char* const list[12][31], int month, int day);

}  // namespace kalendo
