// How far a programme has run, from its start and end times (HHMM numbers,
// or the sentinels' times -999 and 9999) and the time now.
#pragma once

#include <stdint.h>

namespace ruutix {

// Minutes from x to a later y, both hours * 100 + minutes; y may lie
// beyond 2400 (past midnight). MinutesBetween(2030, 2115) is 45.
double MinutesBetween(double x, double y);

// Percent of the way from `start` to `end` at `now` (hours * 100 + minutes
// with the seconds as hundredths of a minute, e.g. 2045.5 at 20:45:30).
// 0 before the first programme, after the last, with no end, at the start,
// before the start, and when start equals end; 100 after the end. A clock
// between the end and the next day's start counts as after the end when it
// is nearer the end. So the result always lies in [0, 100].
double ProgressPercent(int start, int end, double now);

// Guide mode: percent of the way from `start` to `end` at `now`, all in
// seconds from kGuideTimeEpoch (ruutix/listing/channel_records.h): elapsed
// over length in real seconds, so a clock change inside the programme
// changes nothing. 0 when nothing is on air: kNotOnAir, before the start
// and at it, and from the end on (a bar asked before the next pass).
// Always in [0, 100).
double GuidePercent(int32_t start, int32_t end, int64_t now);

// The time now in the form ProgressPercent takes.
double ProgressNow(int hour, int minute, int second);

}  // namespace ruutix
