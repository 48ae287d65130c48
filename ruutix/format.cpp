// The formatting pass. A record's rows become the text in place of its
// channel's tag in the layout:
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

// Lays out one slot's rows into CellText and stores its times.
void FormatSlot(int position, std::string_view record, int day_difference, int now,
                long row_count) {
  GatheredTimes times{9999, 9999};
  RecordRow r0;
  g_buffers.CellText[0] = '\0';
  if (FirstRow(record, &r0)) {
    RecordRow current = FindCurrentRow(record, r0, day_difference, now);
    times = GatherRows(record, current, row_count, g_buffers.CellText, kCellTextBytes);
  }
  // Released, so a reader that sees a new time also sees the cleared flags.
  g_slots.StartTime[position].store(times.start_time, std::memory_order_release);
  g_slots.EndTime[position].store(times.end_time, std::memory_order_release);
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

  char* output = g_buffers.OutputText;
  CopyText(output, kOutputTextBytes, g_buffers.Layout);
  long row_count = LeadingDecimal(g_buffers.RowCount, kRowCountBytes - 1);

  for (int p = 1; p <= kLastPosition; ++p) {
    if (g_buffers.Selected[p] != '1') continue;
    const std::string& record = g_slots.Record[p];
    if (record.empty()) {
      // No data for a channel the layout shows: the flags stay clear.
      CopyText(g_buffers.ResultText, kResultTextBytes, kNoListingText);
      return;
    }
    int d = DayDifference(record.c_str(), clock.year, clock.month, clock.day);
    FormatSlot(p, record, d, now, row_count);
    ReplaceAll(output, kOutputTextBytes, ChannelTable[p], g_buffers.CellText);
  }

  DecodeEntities(output, kOutputTextBytes);
  if (g_buffers.FileOutput[0] == 'k') WriteListingFile(output, kOutputTextBytes);
  CopyText(g_buffers.ResultText, kResultTextBytes, output);
  SetReadyFlags();
}

}  // namespace ruutix
