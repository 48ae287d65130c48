// ProgressBar: how far the programme on air on one channel has run.
//
//   ProgressBar("[yle1]") with the programme 20:30-21:00, at 20:45:30 -> " 52"
#pragma once

#include <stdint.h>

#include <atomic>

#include "platform/clock.h"
#include "ruutix/listing/channel_records.h"
#include "ruutix/listing/channels.h"

namespace ruutix {

// The answer for a tag that is no channel's.
extern const char kUnknownTagAnswer[];  // "0"

// Each slot's last percentage. A host may call on several threads at once,
// beside a formatting pass: the slot's times are read by the rules of
// ChannelRecords, the last percentage is an atomic number, and each answer
// is written into a text of the calling thread's own.
class ProgressBar {
 public:
  ProgressBar();  // no percentage yet: every answer "0"

  // The answer for `tag` at `now` (never null; valid until the calling
  // thread calls again): "0" for an unknown tag or before the slot's first
  // percentage; else the percentage, right-aligned in three characters. A
  // slot that is not ready keeps its last answer. Guide records take the
  // instant `utc_now` (UTC seconds), the site's the local time `now`.
  const char* Answer(const ChannelRecords& records, const char* tag,
                     const platform::LocalDateTime& now, int64_t utc_now);

 private:
  // Whole, 0 to 100; -1 before the first. The progress bar is its only
  // writer.
  std::atomic<int32_t> last_percent_[kSlotCount];
};

}  // namespace ruutix
