#include "ruutix/listing/channel_records.h"

namespace ruutix {

ChannelRecords::ChannelRecords() {
  for (int p = 0; p < kSlotCount; ++p) {
    ready[p].store(0, std::memory_order_relaxed);
    start_time[p].store(0, std::memory_order_relaxed);
    end_time[p].store(0, std::memory_order_relaxed);
  }
}

// Every store of a pass is a release and every load of a reader an
// acquire: a reader that takes any value stored after a pass began has
// seen the odd count stored before it, so its second read of the count
// differs from the first. (No fences: the thread sanitizer sees these.)
void ChannelRecords::BeginPass() {
  passes_.store(passes_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
  for (int p = 0; p < kSlotCount; ++p) ready[p].store(0, std::memory_order_release);
}

void ChannelRecords::StoreTimes(int position, int32_t start, int32_t end) {
  start_time[position].store(start, std::memory_order_release);
  end_time[position].store(end, std::memory_order_release);
}

void ChannelRecords::EndPass(bool complete) {
  if (complete)
    for (int p = 0; p < kSlotCount; ++p) ready[p].store(1, std::memory_order_release);
  passes_.store(passes_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

bool ChannelRecords::ReadTimes(int position, int32_t* start, int32_t* end) const {
  const uint32_t before = passes_.load(std::memory_order_acquire);
  if (before % 2 != 0) return false;
  const bool is_ready = ready[position].load(std::memory_order_acquire) != 0;
  const int32_t s = start_time[position].load(std::memory_order_acquire);
  const int32_t e = end_time[position].load(std::memory_order_acquire);
  if (!is_ready || passes_.load(std::memory_order_acquire) != before) return false;
  *start = s;
  *end = e;
  return true;
}

}  // namespace ruutix
