// ProgressBar: how far the programme on air on one channel has run.
//
//   ProgressBar("[yle1]") with the programme 20:30-21:00, at 20:45:30 -> " 52"
//
// It may run on another thread while a formatting pass runs, so it works
// only in its own storage (locals and the slot's ProgressText) and reads a
// slot's times only while the slot is ready.
#include <stdio.h>

#include "platform/clock.h"
#include "ruutix/channels.h"
#include "ruutix/listing.h"
#include "ruutix/progress_percent.h"
#include "ruutix/state.h"

namespace ruutix {

const char* ProgressBarText(const char* tag) {
  int p = PositionOfTag(tag);
  if (p == 0) return g_buffers.NotFoundText;
  if (g_slots.Ready[p].load(std::memory_order_acquire) == 0) return g_slots.ProgressText[p];
  int start = g_slots.StartTime[p].load(std::memory_order_acquire);
  int end = g_slots.EndTime[p].load(std::memory_order_acquire);
  // A pass that began meanwhile may have changed the times (it clears the
  // flags first): then keep the last answer, as for a slot that is not ready.
  if (g_slots.Ready[p].load(std::memory_order_acquire) == 0) return g_slots.ProgressText[p];

  platform::LocalDateTime clock = platform::LocalNow();
  double percent = ProgressPercent(start, end, ProgressNow(clock.hour, clock.minute, clock.second));
  snprintf(g_slots.ProgressText[p], kProgressTextBytes, "%3.0f", percent);
  return g_slots.ProgressText[p];
}

}  // namespace ruutix
