// ProgressBar: how far the programme on air on one channel has run.
//
//   ProgressBar("[yle1]") with the programme 20:30-21:00, at 20:45:30 -> " 52"
//
// It may run on another thread while a formatting pass runs, and a host may
// call it on several threads at once: it reads a slot's times only while
// the slot is ready, keeps the slot's last percentage as an atomic number,
// and writes each answer into a text of the calling thread's own, which
// stays valid until that thread calls again.
#include <math.h>
#include <stdio.h>

#include "platform/clock.h"
#include "ruutix/channels.h"
#include "ruutix/listing.h"
#include "ruutix/progress_percent.h"
#include "ruutix/state.h"

namespace ruutix {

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

const char* ProgressBarText(const char* tag) {
  int p = PositionOfTag(tag);
  if (p == 0) return g_buffers.NotFoundText;
  std::atomic<int32_t>& last = g_slots.LastPercent[p];
  if (g_slots.Ready[p].load(std::memory_order_acquire) == 0)
    return AnswerText(last.load(std::memory_order_relaxed));
  int start = g_slots.StartTime[p].load(std::memory_order_acquire);
  int end = g_slots.EndTime[p].load(std::memory_order_acquire);
  // A pass that began meanwhile may have changed the times (it clears the
  // flags first): then keep the last answer, as for a slot that is not ready.
  if (g_slots.Ready[p].load(std::memory_order_acquire) == 0)
    return AnswerText(last.load(std::memory_order_relaxed));

  platform::LocalDateTime clock = platform::LocalNow();
  double percent = ProgressPercent(start, end, ProgressNow(clock.hour, clock.minute, clock.second));
  // Rounded as "%3.0f" rounds: to the nearest, a tie to the even number.
  int32_t whole = static_cast<int32_t>(nearbyint(percent));  // [0, 100]
  last.store(whole, std::memory_order_relaxed);
  return AnswerText(whole);
}

}  // namespace ruutix
