// The programme on air in a channel record: the last row, within the
// current day's ascending run of start times, whose time is not after now.
#pragma once

#include <string_view>

#include "ruutix/format/record_rows.h"

namespace ruutix {

// `day_difference` is today minus the record's day in days: 0 the record's
// own day, 1 or 2 a record from one or two days back (its first day changes
// are skipped), above 2 too old (the after-sentinel), below 0 a record from
// the future (r0). `now` is HHMM as a number, 0..2359.
RecordRow FindCurrentRow(std::string_view record, const RecordRow& r0, int day_difference,
                         int now);

}  // namespace ruutix
