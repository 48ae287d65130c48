// The channel records and the times the formatting pass leaves for the
// progress bar: the one object that the formatting pass and the progress
// bar share.
#pragma once

#include <stdint.h>

#include <atomic>
#include <string>
#include <vector>

#include "ruutix/listing/channels.h"
#include "ruutix/listing/slot_tags.h"

namespace ruutix {

// Guide mode: each row of a record spans the instants [start, end), UTC
// seconds; the rows' spans follow one another without a hole, from r0
// (from the earliest instant) to the after-sentinel (to the latest).
// `on_air` marks a programme; the other rows are the sentinels and the
// "HH:MM -" rows at the end of a programme that nothing follows at once.
struct GuideRowSpan {
  int64_t start;
  int64_t end;
  bool on_air;
};
inline constexpr int64_t kEarliestInstant = INT64_MIN;
inline constexpr int64_t kLatestInstant = INT64_MAX;

// Guide mode: the times left for the progress bar are the programme's
// start and end in seconds from kGuideTimeEpoch (2000-01-01 00:00 UTC; a
// 32-bit count reaches 2068), or kNotOnAir in both when no programme is on
// air (or it lies outside that range).
inline constexpr int64_t kGuideTimeEpoch = 946684800;  // UTC seconds
inline constexpr int32_t kNotOnAir = INT32_MIN;

// Per slot (ruutix/listing/slot_tags.h), index 0 belonging to no channel.
//
// Threads: the refresh stage and the formatting pass run one after the
// other on the thread that calls the listing; they alone touch `record`
// and `row_spans` and call BeginPass, StoreTimes and EndPass. The progress
// bar may run on any thread, several at once, beside a pass; it only calls
// ReadTimes.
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
  // kGuideAmpersand (ruutix/listing/guide_ampersand.h).
  bool guide_records = false;
  std::string record[kSlotCount];  // the record format's text, or ""
  // Guide mode: one span per row of the record, r0 first (else empty).
  std::vector<GuideRowSpan> row_spans[kSlotCount];
  // Set for every slot by a complete pass, cleared when a pass begins.
  std::atomic<uint8_t> ready[kSlotCount];
  std::atomic<int32_t> start_time[kSlotCount];
  std::atomic<int32_t> end_time[kSlotCount];

 private:
  std::atomic<uint32_t> passes_{0};  // begun plus ended
};

}  // namespace ruutix
