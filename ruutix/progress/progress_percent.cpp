#include "ruutix/progress/progress_percent.h"

#include "ruutix/listing/channel_records.h"
#include "ruutix/listing/record_format.h"

namespace ruutix {

double MinutesBetween(double x, double y) {
  double c = y;
  double m = 0;
  for (int hours = 0; hours < 24 && c - x >= 100; ++hours) {
    c -= 100;
    m += 60;
  }
  // Still in another hour: the 40 between HH60 and (HH+1)00 are no minutes.
  if (static_cast<long>(x * 0.01) != static_cast<long>(c * 0.01)) m -= 40;
  return c + m - x;
}

double ProgressNow(int hour, int minute, int second) {
  return hour * 100 + minute + (second * 100 / 60) * 0.01;
}

double ProgressPercent(int start, int end, double now) {
  if (start == kAfterTime || start == kBeforeTime || end == kAfterTime) return 0;
  double a = start;
  double b = end;
  if (b < a) b += 2400;  // runs past midnight
  if (now > b) now = b;
  if (now < a) now += 2400;
  if (now > b) {
    // The clock lies outside the programme, between its end and its next
    // start (a clock set back, or times left by a pass of a later minute):
    // after the end when nearer the end, else before the start.
    double past_end = MinutesBetween(b, now);
    double to_start = MinutesBetween(now - 2400, a);
    if (past_end >= to_start) return 0;
    now = b;
  }
  double span = MinutesBetween(a, b);
  double elapsed = MinutesBetween(a, now);
  if (elapsed == 0 || span == 0) return 0;
  return 100 / (span / elapsed);
}

double GuidePercent(int32_t start, int32_t end, int64_t now) {
  // Ended (the bar asked before the next pass) or not begun: nothing of
  // these times is on air.
  if (start == kNotOnAir || end == kNotOnAir || end <= start || now <= start || now >= end)
    return 0;
  const double length = static_cast<double>(end) - start;  // seconds, > 0
  const double elapsed = static_cast<double>(now - start);  // (0, length)
  return 100 / (length / elapsed);
}

}  // namespace ruutix
