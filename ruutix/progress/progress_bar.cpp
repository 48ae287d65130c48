#include "ruutix/progress/progress_bar.h"

#include <math.h>
#include <stdio.h>

#include "ruutix/progress/progress_percent.h"

namespace ruutix {

const char kUnknownTagAnswer[] = "0";

namespace {

// The answer for a last percentage: "0" before the first computation, else
// the percentage right-aligned in three characters.
const char* AnswerText(int32_t percent) {
  thread_local char answer[16];  // room for any int; the answers take at most 3
  if (percent < 0)
    snprintf(answer, sizeof answer, "0");
  else
    snprintf(answer, sizeof answer, "%3d", static_cast<int>(percent));
  return answer;
}

}  // namespace

ProgressBar::ProgressBar() {
  for (std::atomic<int32_t>& last : last_percent_) last.store(-1, std::memory_order_relaxed);
}

const char* ProgressBar::Answer(const ChannelRecords& records, const char* tag,
                                const platform::LocalDateTime& now, int64_t utc_now) {
  int p = records.tags.SlotOfTag(tag);
  if (p == 0) return kUnknownTagAnswer;
  std::atomic<int32_t>& last = last_percent_[p];
  int32_t start = 0, end = 0;
  if (!records.ReadTimes(p, &start, &end)) return AnswerText(last.load(std::memory_order_relaxed));

  double percent = records.guide_records
                       ? GuidePercent(start, end, utc_now - kGuideTimeEpoch)
                       : ProgressPercent(start, end, ProgressNow(now.hour, now.minute, now.second));
  // Rounded as "%3.0f" rounds: to the nearest, a tie to the even number.
  int32_t whole = static_cast<int32_t>(nearbyint(percent));  // [0, 100]
  last.store(whole, std::memory_order_relaxed);
  return AnswerText(whole);
}

}  // namespace ruutix
