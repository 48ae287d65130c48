// The channel records and the times the formatting pass leaves for the
// progress bar: the one object that the formatting pass and the progress
// bar share.
#pragma once

#include <stdint.h>

#include <atomic>
#include <string>

#include "ruutix/listing/channels.h"
#include "ruutix/listing/slot_tags.h"

namespace ruutix {

// Per slot (ruutix/listing/slot_tags.h), index 0 belonging to no channel.
//
// Threads: the refresh stage and the formatting pass run one after the
// other on the thread that calls the listing; they alone touch `record`
// and call BeginPass, StoreTimes and EndPass. The progress bar may run on
// any thread, several at once, beside a pass; it only calls ReadTimes.
// Every field it reads is atomic, and a pass count (odd while a pass runs)
// tells it whether the times it read all come from one finished pass:
//   - BeginPass makes the count odd, then clears every ready flag;
//   - StoreTimes stores a slot's start and end times;
//   - EndPass sets every ready flag when the pass was complete, then makes
//     the count even again (release);
//   - ReadTimes reads the count (acquire), the slot's flag and times, and
//     the count again, and takes the times only when the count was even and
//     the same both times and the flag was set.
struct ChannelRecords {
  ChannelRecords();  // every record empty, no slot ready, times 0

  void BeginPass();
  void StoreTimes(int position, int32_t start_time, int32_t end_time);
  void EndPass(bool complete);
  // The slot's times from the last complete pass, unless a pass is under
  // way; false (and nothing taken) when there are none to take.
  bool ReadTimes(int position, int32_t* start_time, int32_t* end_time) const;

  // The slots' tags: set before the first pass, never changed after, so
  // every thread reads them freely.
  SlotTags tags;
  // Set at load when the records come from a guide: they hold '&' as
  // kGuideAmpersand (ruutix/listing/record_format.h).
  bool guide_records = false;
  std::string record[kSlotCount];  // the record format's text, or ""
  // Set for every slot by a complete pass, cleared when a pass begins.
  std::atomic<uint8_t> ready[kSlotCount];
  std::atomic<int32_t> start_time[kSlotCount];
  std::atomic<int32_t> end_time[kSlotCount];

 private:
  std::atomic<uint32_t> passes_{0};  // begun plus ended
};

}  // namespace ruutix
