// One formatting pass over a layout of many channels, each with two days of
// programmes, against a plain one-pass scan of the same record bytes. The
// ratio of the two is printed at the end.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <string>

#include "platform/clock.h"
#include "ruutix/listing/channels.h"
#include "ruutix/text/bounded_text.h"
#include "tests/support/ruutix_listing.h"

namespace {

int g_minute_of_day = 0;

// A record as the refresh stage builds it with links on: a programme every
// 40 minutes from 06:00 to 02:00 on each of the two days.
std::string MakeRecord(int channel) {
  const char* link = "%l127.0.0.1:18080/tvopas/ohjelma.php?id=";
  std::string record = "080302<rEt>-999 - " + std::string(link) + "%b<rEt>";
  int id = channel * 1000;
  for (int day = 0; day < 2; ++day) {
    for (int minutes = 6 * 60; minutes < 26 * 60; minutes += 40) {
      int hour = (minutes / 60) % 24, minute = minutes % 60;
      char row[256];
      snprintf(row, sizeof row, "%02d%02d%02d:%02d Uutiset &amp; s&#228;%d %s%d%%b<rEt>", hour,
               minute, hour, minute, id, link, id);
      record += row;
      ++id;
    }
  }
  record += std::string("9999 - ") + link + "%b<rEt>";
  return record;
}

struct Fixture {
  std::unique_ptr<test_support::RuutixListing> listing =
      test_support::MakeListing("127.0.0.1:18080");
  std::string all_records;  // the selected records back to back
  Fixture() {
    std::string layout;
    for (int p = 1; p <= ruutix::kLastPosition; ++p) {
      std::string piece = std::string(ruutix::kChannelTable[p]) + "%b";
      if (layout.size() + piece.size() >= ruutix::kLayoutBytes) break;
      layout += piece;
    }
    ruutix::ListingSettings& settings = listing->settings;
    ruutix::CopyText(settings.layout, ruutix::kLayoutBytes, layout.c_str());
    ruutix::CopyText(settings.row_count, ruutix::kRowCountBytes, "3");
    ruutix::CopyText(settings.file_output, ruutix::kFileOutputBytes, "e");
    settings.channels = ruutix::SelectChannels(settings.layout);
    for (int p = 1; p <= ruutix::kLastPosition; ++p) {
      if (settings.channels.selected[p]) {
        listing->records.record[p] = MakeRecord(p);
        all_records += listing->records.record[p];
      }
    }
  }
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

void BM_FormattingPass(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) {
    g_minute_of_day = (g_minute_of_day + 1) % (24 * 60);  // a new minute: a full pass
    const platform::LocalDateTime now{2008, 3, 2, g_minute_of_day / 60, g_minute_of_day % 60, 0};
    const char* shown = f.listing->format.FormatIfDue(f.listing->settings, &f.listing->records,
                                                      now, 0, &f.listing->output_file);
    benchmark::DoNotOptimize(shown[0]);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.all_records.size()));
  const bool* selected = f.listing->settings.channels.selected;
  state.counters["channels"] =
      static_cast<double>(std::count(selected, selected + ruutix::kChannelPositions, true));
  state.counters["record_bytes"] = static_cast<double>(f.all_records.size());
}
BENCHMARK(BM_FormattingPass);

// The floor: one look at every record byte.
void BM_PlainScan(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) {
    // Every '<' of the records through memchr, the C library's own scan.
    const char* at = f.all_records.data();
    const char* end = at + f.all_records.size();
    size_t markers = 0;
    while ((at = static_cast<const char*>(memchr(at, '<', static_cast<size_t>(end - at))))) {
      ++markers;
      ++at;
    }
    benchmark::DoNotOptimize(markers);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.all_records.size()));
}
BENCHMARK(BM_PlainScan);

// Prints as usual and then the pass's time over the scan's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) seconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (seconds_.count("BM_FormattingPass") && seconds_.count("BM_PlainScan"))
      printf("formatting pass / plain scan of the same bytes: %.1f\n",
             seconds_["BM_FormattingPass"] / seconds_["BM_PlainScan"]);
  }

 private:
  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
