/*
 * Walks a record's rows in step with their spans to the last one begun by now, and gives its times
 * as 32-bit offsets.
 */
#include "ruutix/format/guide_row.h"

namespace ruutix {

int32_t GuideTime(int64_t utc_seconds) {
  if (utc_seconds == kEarliestInstant || utc_seconds == kLatestInstant) return kNotOnAir;
  const int64_t t = utc_seconds - kGuideTimeEpoch;
  if (t <= INT32_MIN || t > INT32_MAX) return kNotOnAir;
  return static_cast<int32_t>(t);
}

GuideRow FindGuideRow(std::string_view record, const RecordRow& r0,
                      const std::vector<GuideRowSpan>& spans, int64_t now) {
  GuideRow found{r0, kNotOnAir, kNotOnAir};
  // The spans follow one another: the last row begun by now holds it.
  RecordRow row = r0;
  for (size_t i = 0; i < spans.size(); ++i) {
    // Relies on spans sorted by start: with starts 100 and 200, now 150 keeps the first row, and
    // now 50 leaves r0 without times.
    if (spans[i].start > now) break;
    found.row = row;
    const bool on_air = spans[i].on_air && now < spans[i].end;
    const int32_t start = on_air ? GuideTime(spans[i].start) : kNotOnAir;
    const int32_t end = on_air ? GuideTime(spans[i].end) : kNotOnAir;
    // Both times or neither: one that GuideTime cannot hold drops the other too.
    found.start_time = start != kNotOnAir && end != kNotOnAir ? start : kNotOnAir;
    found.end_time = found.start_time != kNotOnAir ? end : kNotOnAir;
    if (!row.has_next) break;
    row = NextRow(record, row);
  }
  return found;
}

}  // namespace ruutix
