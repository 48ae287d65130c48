// The formatting stage on settings and records from the fuzzer, at a clock
// time from the fuzzer. Input: six clock bytes, then zero-separated fields:
// row count, row template, layout, and one record per selected slot in
// table order (the last record given serves the slots after it).
//
// The result always fits its text; a complete pass leaves every slot
// ready, and the progress bar's answers fit their slots.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "ruutix/format/format.h"
#include "ruutix/listing/channels.h"
#include "ruutix/listing/listing_settings.h"
#include "tests/support/ruutix_listing.h"

namespace {

// The progress bar's answers hold at most three characters.
const size_t kProgressTextBytes = 10;

// The listing's own clocks, fixed: the pass runs at the input's time, and
// nothing in the target reads or waits on the system's.
uint64_t FixedUtc(void*) { return 128489472000000000ULL; }  // 2 March 2008 12:00 UTC
platform::LocalDateTime FixedLocal(void*) { return {2008, 3, 2, 14, 0, 0}; }

test_support::RuutixListing* MakeFixedListing() {
  test_support::RuutixListing* listing = test_support::MakeListing("127.0.0.1:18080").release();
  listing->clock = {&FixedUtc, &FixedLocal, nullptr};
  return listing;
}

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

// ASan checks each strstr call by measuring the whole text it searches: the
// entity pass's thousands of calls over a 204,800-byte result then take
// seconds (quadratic) where the library takes microseconds. The reads of
// the pass itself are still checked.
extern "C" const char* __asan_default_options() { return "intercept_strstr=0"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static test_support::RuutixListing* listing = MakeFixedListing();
  if (size < 6) return 0;
  const platform::LocalDateTime now{2000 + data[0] % 100, 1 + data[1] % 12, 1 + data[2] % 28,
                                    data[3] % 24,         data[4] % 60,     data[5] % 60};

  std::vector<std::string> fields = SplitAtZeros(data + 6, size - 6);
  while (fields.size() < 4) fields.emplace_back();
  listing->settings = ruutix::ReadListingSettings(fields[0].c_str(), "e", "e",
                                                  fields[1].c_str(), fields[2].c_str());
  const ruutix::ChannelSelection& channels = listing->settings.channels;
  size_t next_record = 3;
  for (int p = 1; p <= ruutix::kLastPosition; ++p) {
    listing->records.record[p].clear();
    if (!channels.selected[p]) continue;
    listing->records.record[p] = fields[next_record];
    if (next_record + 1 < fields.size()) ++next_record;
  }

  listing->format.ForgetLastMinute();
  const char* shown = listing->format.FormatIfDue(listing->settings, &listing->records, now, 0,
                                                  &listing->output_file);
  if (strnlen(shown, ruutix::kResultTextBytes) >= ruutix::kResultTextBytes) __builtin_trap();
  bool failed = strcmp(shown, "VIRHE: Ohjelmatietoja ei kyetty hakemaan") == 0;
  for (int p = 0; p < ruutix::kChannelPositions; ++p) {
    uint8_t ready = listing->records.ready[p].load();
    if (ready > 1 || (!failed && ready != 1)) __builtin_trap();
  }
  for (int p = 1; p <= ruutix::kLastPosition; ++p) {
    if (!channels.selected[p]) continue;
    const char* answer = listing->progress.Answer(listing->records, ruutix::kChannelTable[p], now, 0);
    if (strnlen(answer, kProgressTextBytes) >= kProgressTextBytes) __builtin_trap();
  }
  return 0;
}
