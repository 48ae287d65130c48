/*
 * Passes programme times from one writing thread to several readers without a lock. The writer
 * brackets each pass's stores with two increments of a shared count, and a reader discards what it
 * loaded if that count was odd or has moved, so readers never hold up a pass.
 */
#include "ruutix/refresh/channel_records.h"

namespace ruutix {

ChannelRecords::ChannelRecords() {
  for (int p = 0; p < kSlotCount; ++p) {
    ready[p].store(0, std::memory_order_relaxed);
    start_time[p].store(0, std::memory_order_relaxed);
    end_time[p].store(0, std::memory_order_relaxed);
  }
}

void ChannelRecords::BeginPass() {
  // A separate load and store is enough here because only the pass's own thread changes the count.
  passes_.store(passes_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  // A reader that sees anything stored after this sees the odd count too.
  std::atomic_thread_fence(std::memory_order_release);
  for (int p = 0; p < kSlotCount; ++p) ready[p].store(0, std::memory_order_relaxed);
}

void ChannelRecords::StoreTimes(int position, int32_t start, int32_t end) {
  start_time[position].store(start, std::memory_order_relaxed);
  end_time[position].store(end, std::memory_order_relaxed);
}

void ChannelRecords::EndPass(bool complete) {
  // After an incomplete pass the flags stay cleared, so ReadTimes returns false until a later pass
  // completes.
  if (complete)
    for (int p = 0; p < kSlotCount; ++p) ready[p].store(1, std::memory_order_relaxed);
  passes_.store(passes_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

bool ChannelRecords::ReadTimes(int position, int32_t* start, int32_t* end) const {
  const uint32_t before = passes_.load(std::memory_order_acquire);
  if (before % 2 != 0) return false;
  const bool is_ready = ready[position].load(std::memory_order_relaxed) != 0;
  const int32_t s = start_time[position].load(std::memory_order_relaxed);
  const int32_t e = end_time[position].load(std::memory_order_relaxed);
  // The loads above are done before the count is read again.
  std::atomic_thread_fence(std::memory_order_acquire);
  // A count that went from 4 to 6 during the loads means the two times may come from different
  // passes.
  if (!is_ready || passes_.load(std::memory_order_relaxed) != before) return false;
  *start = s;
  *end = e;
  return true;
}

}  // namespace ruutix
