#include "ruutix/format/format.h"

#include <stdio.h>
#include <string.h>

#include <string_view>

#include "ruutix/format/current_row.h"
#include "ruutix/format/day_difference.h"
#include "ruutix/format/entities.h"
#include "ruutix/format/gather_rows.h"
#include "ruutix/format/guide_row.h"
#include "ruutix/format/layout_fill.h"
#include "ruutix/format/record_rows.h"
#include "ruutix/listing/channels.h"
#include "ruutix/listing/guide_ampersand.h"
#include "ruutix/listing/record_format.h"
#include "ruutix/text/bounded_text.h"
#include "ruutix/text/leading_decimal.h"

namespace ruutix {

namespace {

const char kNoListingText[] = "VIRHE: Ohjelmatietoja ei kyetty hakemaan";

// One selected slot: where its rows begin.
struct SlotRows {
  bool has_rows = false;  // the record has rows at all
  RecordRow current;      // the programme on air
};

// Finds the slot's programme on air and stores its times.
SlotRows FormatSlot(int position, std::string_view record, int day_difference, int now,
                    long row_count, ChannelRecords* records) {
  SlotRows rows;
  GatheredTimes times{kAfterTime, kAfterTime};
  RecordRow r0;
  if (FirstRow(record, &r0)) {
    rows.has_rows = true;
    rows.current = FindCurrentRow(record, r0, day_difference, now);
    // Only the times here: they do not depend on the room for the text,
    // which the layout's tags take later.
    char no_text[1];
    times = GatherRows(record, rows.current, row_count, no_text, sizeof no_text);
  }
  records->StoreTimes(position, times.start_time, times.end_time);
  return rows;
}

// The same for a guide's record, by the instant `now` (UTC seconds).
SlotRows FormatGuideSlot(int position, std::string_view record,
                         const std::vector<GuideRowSpan>& spans, int64_t now,
                         ChannelRecords* records) {
  SlotRows rows;
  GuideRow found{RecordRow{}, kNotOnAir, kNotOnAir};
  RecordRow r0;
  if (FirstRow(record, &r0)) {
    rows.has_rows = true;
    found = FindGuideRow(record, r0, spans, now);
    rows.current = found.row;
  }
  records->StoreTimes(position, found.start_time, found.end_time);
  return rows;
}

// What a slot's rows are gathered from while the layout is filled in.
struct LayoutRows {
  const ChannelRecords* records;
  const SlotRows* slots;
  long row_count;
};

void WriteSlotRows(void* context, int slot, char* rows, size_t capacity) {
  const LayoutRows& from = *static_cast<const LayoutRows*>(context);
  if (from.slots[slot].has_rows)
    GatherRows(from.records->record[slot], from.slots[slot].current, from.row_count, rows,
               capacity);
}

}  // namespace

FormatStage::FormatStage() { last_minute_[0] = result_[0] = listing_[0] = work_[0] = '\0'; }

void FormatStage::ForgetLastMinute() { last_minute_[0] = '\0'; }

const char* FormatStage::FormatIfDue(const ListingSettings& settings, ChannelRecords* records,
                                     const platform::LocalDateTime& now, int64_t utc_now,
                                     OutputFile* out) {
  char minute[sizeof last_minute_];
  snprintf(minute, sizeof minute, "%02d%02d", now.hour, now.minute);
  if (strcmp(minute, last_minute_) != 0) {
    CopyText(last_minute_, sizeof last_minute_, minute);
    Format(settings, records, now, utc_now, out);
  }
  return result_;
}

void FormatStage::Format(const ListingSettings& settings, ChannelRecords* records,
                         const platform::LocalDateTime& now, int64_t utc_now,
                         OutputFile* out) {
  const int hhmm = now.hour * 100 + now.minute;
  // Ends the pass however it ends: complete only when it gets to the end.
  struct Pass {
    ChannelRecords* records;
    bool complete = false;
    ~Pass() { records->EndPass(complete); }
  } pass{records};
  records->BeginPass();

  const long row_count = LeadingDecimal(settings.row_count, kRowCountBytes - 1);
  SlotRows slots[kSlotCount];
  for (int p = 1; p <= records->tags.LastSlot(); ++p) {
    if (!settings.channels.selected[p]) continue;
    const std::string& record = records->record[p];
    if (record.empty()) {
      // No data for a channel the layout shows: no slot is ready.
      CopyText(result_, kResultTextBytes, kNoListingText);
      return;
    }
    if (records->guide_records) {
      slots[p] = FormatGuideSlot(p, record, records->row_spans[p], utc_now, records);
      continue;
    }
    int d = DayDifference(record.c_str(), now.year, now.month, now.day);
    slots[p] = FormatSlot(p, record, d, hhmm, row_count, records);
  }

  TextBuilder filled(listing_, kListingTextBytes);
  LayoutRows layout_rows{records, slots, row_count};
  FillLayout(settings.layout, settings.channels, records->tags, WriteSlotRows, &layout_rows,
             work_, kListingTextBytes, &filled);

  DecodeEntities(listing_, kListingTextBytes, work_, kListingTextBytes);
  if (records->guide_records) RestoreGuideAmpersands(listing_);
  if (settings.file_output[0] == 'k')
    out->Write(listing_, kListingTextBytes, now, work_, kListingTextBytes);
  // The host's copy, cut at its capacity before a whole "%b".
  size_t shown = WholeMarkCut(listing_, strlen(listing_), kResultTextBytes - 1);
  CopyBytes(result_, kResultTextBytes, listing_, shown);
  pass.complete = true;
}

}  // namespace ruutix
