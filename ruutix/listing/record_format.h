// The channel record, as the refresh stage writes it and the formatting
// pass reads it:
//
//   "080302<rEt>-999 -%b<rEt>203020:30 News%b<rEt>9999 -%b<rEt>"
//
// a six-digit day key YYMMDD, then rows that each begin with the row mark
// and four characters of start time (HHMM) followed by the row's text, and
// one more mark after the last row. The first row is the before-sentinel
// (time -999), the last the after-sentinel (time 9999); both show the
// title "-".
#pragma once

#include <stddef.h>

namespace ruutix {

inline constexpr char kRowMark[] = "<rEt>";
inline constexpr size_t kRowMarkLength = sizeof kRowMark - 1;
inline constexpr size_t kDayKeyLength = 6;
inline constexpr size_t kRowTimeLength = 4;

// The sentinels' times, as written and as read back.
inline constexpr char kBeforeTimeText[] = "-999";
inline constexpr int kBeforeTime = -999;
inline constexpr char kAfterTimeText[] = "9999";
inline constexpr int kAfterTime = 9999;
// The sentinels' title.
inline constexpr char kSentinelTitle[] = "-";

}  // namespace ruutix
