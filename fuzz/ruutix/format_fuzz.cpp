// The formatting stage on settings and records from the fuzzer, at a clock
// time from the fuzzer. Input: six clock bytes, then zero-separated fields:
// row count, row template, layout, and one record per selected slot in
// table order (the last record given serves the slots after it).
//
// The result always fits ResultText; a complete pass leaves every slot
// ready, and the progress bar's answers fit their slots.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "ruutix/channels.h"
#include "ruutix/format.h"
#include "ruutix/listing.h"
#include "ruutix/listing_settings.h"
#include "ruutix/state.h"

namespace {

platform::LocalDateTime g_now;
platform::LocalDateTime Now() { return g_now; }

std::vector<std::string> SplitAtZeros(const uint8_t* data, size_t size) {
  std::vector<std::string> fields(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      fields.emplace_back();
    else
      fields.back() += static_cast<char>(data[i]);
  }
  return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool loaded = ruutix::LoadState();
  if (!loaded || size < 6) return 0;
  g_now = {2000 + data[0] % 100, 1 + data[1] % 12, 1 + data[2] % 28,
           data[3] % 24,         data[4] % 60,     data[5] % 60};
  platform::OverrideClock(nullptr, &Now);

  std::vector<std::string> fields = SplitAtZeros(data + 6, size - 6);
  while (fields.size() < 4) fields.emplace_back();
  ruutix::ReadListingSettings(fields[0].c_str(), "e", "e", fields[1].c_str(),
                              fields[2].c_str());
  ruutix::SelectChannels();
  size_t next_record = 3;
  for (int p = 1; p <= ruutix::kLastPosition; ++p) {
    ruutix::g_slots.Record[p].clear();
    if (ruutix::g_buffers.Selected[p] != '1') continue;
    ruutix::g_slots.Record[p] = fields[next_record];
    if (next_record + 1 < fields.size()) ++next_record;
  }

  ruutix::g_buffers.LastMinute[0] = '\0';
  ruutix::FormatIfDue();
  if (strnlen(ruutix::g_buffers.ResultText, ruutix::kResultTextBytes) >=
      ruutix::kResultTextBytes)
    __builtin_trap();
  bool failed = strcmp(ruutix::g_buffers.ResultText,
                       "VIRHE: Ohjelmatietoja ei kyetty hakemaan") == 0;
  for (int p = 0; p < ruutix::kChannelPositions; ++p) {
    uint8_t ready = ruutix::g_slots.Ready[p].load();
    if (ready > 1 || (!failed && ready != 1)) __builtin_trap();
  }
  for (int p = 1; p <= ruutix::kLastPosition; ++p) {
    if (ruutix::g_buffers.Selected[p] != '1') continue;
    const char* answer = ruutix::ProgressBarText(ruutix::ChannelTable[p]);
    if (strnlen(answer, ruutix::kProgressTextBytes) >= ruutix::kProgressTextBytes)
      __builtin_trap();
  }
  return 0;
}
