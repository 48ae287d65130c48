// The formatting pass. A record's rows become the text in place of its
// channel's tag in the layout (the layout's own tags only):
//
//   layout "[yle1]%b[mtv3]", RowCount "2", at 21:00
//   -> "20:30 Uutiset%b21:00 Elokuva%b%b21:00 Sarja%b22:00 Uutiset%b"
#include "ruutix/format.h"

#include <stdio.h>
#include <string.h>

#include <string_view>

#include "platform/clock.h"
#include "ruutix/channels.h"
#include "ruutix/current_row.h"
#include "ruutix/day_difference.h"
#include "ruutix/entities.h"
#include "ruutix/gather_rows.h"
#include "ruutix/leading_decimal.h"
#include "ruutix/output_file.h"
#include "ruutix/record_rows.h"
#include "ruutix/state.h"
#include "ruutix/text_ops.h"

namespace ruutix {

namespace {

const char kNoListingText[] = "VIRHE: Ohjelmatietoja ei kyetty hakemaan";

void ClearReadyFlags() {
  for (int p = 0; p < kChannelPositions; ++p)
    g_slots.Ready[p].store(0, std::memory_order_relaxed);
}

void SetReadyFlags() {
  for (int p = 0; p < kChannelPositions; ++p)
    g_slots.Ready[p].store(1, std::memory_order_release);
}

// The text in OutputText as the layout is filled in. Once something has
// been cut at the capacity (never inside a "%b"), nothing more is added.
struct Output {
  char* text;
  size_t capacity;
  size_t length = 0;
  bool full = false;

  void Append(const char* part, size_t part_length) {
    if (full) return;
    size_t n = WholeMarkCut(part, part_length, capacity - 1 - length);
    memcpy(text + length, part, n);
    length += n;
    text[length] = '\0';
    full = n < part_length;
  }
};

// The first selected position whose tag begins at `text`; 0 for none. (No
// tag holds a "]" before its end, so at most one tag text can begin there;
// a tag in two slots belongs to the earlier.)
int SelectedTagAt(const char* text) {
  if (text[0] != '[') return 0;
  for (int p = 1; p <= kLastPosition; ++p) {
    if (g_buffers.Selected[p] != '1') continue;
    const char* tag = ChannelTable[p];
    if (strncmp(text, tag, strlen(tag)) == 0) return p;
  }
  return 0;
}

// One selected slot: where its rows begin, and its times stored.
struct SlotRows {
  bool has_rows = false;  // the record has rows at all
  RecordRow current;      // the programme on air
};

SlotRows FormatSlot(int position, std::string_view record, int day_difference, int now,
                    long row_count) {
  SlotRows rows;
  GatheredTimes times{9999, 9999};
  RecordRow r0;
  if (FirstRow(record, &r0)) {
    rows.has_rows = true;
    rows.current = FindCurrentRow(record, r0, day_difference, now);
    // Only the times here: they do not depend on the room for the text,
    // which the layout's tags take later.
    char no_text[1];
    times = GatherRows(record, rows.current, row_count, no_text, sizeof no_text);
  }
  // Released, so a reader that sees a new time also sees the cleared flags.
  g_slots.StartTime[position].store(times.start_time, std::memory_order_release);
  g_slots.EndTime[position].store(times.end_time, std::memory_order_release);
  return rows;
}

// The layout with each selected channel's rows in place of its tags. Tags
// are looked for in the layout's own text only: a row put in place (a
// title "[mtv3] #24", say) is never searched for tags again.
void FillLayout(const char* layout, const SlotRows* slots, long row_count, Output* out) {
  const char* run = layout;  // start of the layout text not yet copied
  for (const char* c = layout; *c != '\0' && !out->full;) {
    int p = SelectedTagAt(c);
    if (p == 0) {
      ++c;
      continue;
    }
    out->Append(run, static_cast<size_t>(c - run));
    g_buffers.CellText[0] = '\0';
    if (slots[p].has_rows)
      GatherRows(g_slots.Record[p], slots[p].current, row_count, g_buffers.CellText,
                 kCellTextBytes);
    out->Append(g_buffers.CellText, strlen(g_buffers.CellText));
    c += strlen(ChannelTable[p]);
    run = c;
  }
  out->Append(run, strlen(run));
}

}  // namespace

void FormatIfDue() {
  platform::LocalDateTime clock = platform::LocalNow();
  char minute[kLastMinuteBytes];
  snprintf(minute, sizeof minute, "%02d%02d", clock.hour, clock.minute);
  if (strcmp(minute, g_buffers.LastMinute) == 0) return;
  CopyText(g_buffers.LastMinute, kLastMinuteBytes, minute);
  int now = clock.hour * 100 + clock.minute;
  ClearReadyFlags();

  long row_count = LeadingDecimal(g_buffers.RowCount, kRowCountBytes - 1);
  SlotRows slots[kChannelPositions];
  for (int p = 1; p <= kLastPosition; ++p) {
    if (g_buffers.Selected[p] != '1') continue;
    const std::string& record = g_slots.Record[p];
    if (record.empty()) {
      // No data for a channel the layout shows: the flags stay clear.
      CopyText(g_buffers.ResultText, kResultTextBytes, kNoListingText);
      return;
    }
    int d = DayDifference(record.c_str(), clock.year, clock.month, clock.day);
    slots[p] = FormatSlot(p, record, d, now, row_count);
  }

  char* output = g_buffers.OutputText;
  Output filled{output, kOutputTextBytes};
  output[0] = '\0';
  FillLayout(g_buffers.Layout, slots, row_count, &filled);

  DecodeEntities(output, kOutputTextBytes);
  if (g_buffers.FileOutput[0] == 'k') WriteListingFile(output, kOutputTextBytes);
  // The host's copy, cut at its capacity before a whole "%b".
  size_t shown = WholeMarkCut(output, strlen(output), kResultTextBytes - 1);
  memcpy(g_buffers.ResultText, output, shown);
  g_buffers.ResultText[shown] = '\0';
  SetReadyFlags();
}

}  // namespace ruutix
