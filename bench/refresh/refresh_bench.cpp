// Benchmarks of the refresh stage on the bundled site's pages:
//   - the scrape of one page pair (page 16, five channels, all chosen) and
//     of all 27 pairs, each beside one plain memmem pass over the same bytes;
//   - ReplaceAll against the version that searches again from the start
//     after every replacement, on a real page;
//   - a whole refresh of all 27 pages from the running site (CPU time).
// Usage: refresh_bench --pages FOLDER --site HOST:PORT [benchmark flags]
// (run_refresh_bench.py saves the pages and passes both).
#include <benchmark/benchmark.h>

#include <stdio.h>
#include <string.h>

#include <map>
#include <string>
#include <vector>

#include <memory>

#include "bench/plain_scans.h"
#include "platform/clock.h"
#include "ruutix/http/url.h"
#include "ruutix/listing/channel_records.h"
#include "ruutix/listing/channels.h"
#include "ruutix/listing/listing_settings.h"
#include "ruutix/site/page_marks.h"
#include "ruutix/site/scrape.h"
#include "ruutix/site/site_refresh.h"
#include "ruutix/text/bounded_text.h"
#include "ruutix/text/replace_all.h"
#include "tests/support/ruutix_listing.h"

namespace {

using namespace ruutix;

struct PagePair {
  std::string current, next;
};
std::vector<PagePair> g_pairs(kPageCount);
std::string g_all_tags;
const int kFullPage = 15;  // page 16: five channels

// The refresh stage's buffers, as it fetches into them.
char g_page_buffer[kPageBufferBytes];
char g_day_page_buffer[kPageBufferBytes];
char g_day_value[kDayValueBytes];
char g_scratch[kPageBufferBytes];  // ReplaceAll's work area
// The scrape with every channel selected and links on, and a whole
// instance for the refresh from the site.
ListingSettings g_all_channels;
std::unique_ptr<PageScraper> g_scraper;
std::unique_ptr<ChannelRecords> g_records;
std::unique_ptr<test_support::RuutixListing> g_listing;

std::string ReadFile(const std::string& path) {
  std::string data;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return data;
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) data.append(buffer, n);
  fclose(f);
  return data;
}

MarkedPage g_current, g_next;

// What one refresh does with a fetched pair, fetch left out.
void ScrapePair(int page_index) {
  const PagePair& pair = g_pairs[page_index];
  memcpy(g_page_buffer, pair.current.c_str(), pair.current.size() + 1);
  memcpy(g_day_page_buffer, pair.next.c_str(), pair.next.size() + 1);
  MarkCells(g_page_buffer, &g_current);
  FindDayValue(g_page_buffer, g_day_value, kDayValueBytes);
  MarkCells(g_day_page_buffer, &g_next);
  g_scraper->ScrapePagePair(page_index, g_current, g_next, g_all_channels, platform::SystemClock(),
                            g_records.get());
}

void BM_ScrapeFullPair(benchmark::State& state) {
  size_t bytes = g_pairs[kFullPage].current.size() + g_pairs[kFullPage].next.size();
  for (auto _ : state) ScrapePair(kFullPage);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_PlainPassFullPair(benchmark::State& state) {
  size_t bytes = g_pairs[kFullPage].current.size() + g_pairs[kFullPage].next.size();
  for (auto _ : state) {
    benchmark::DoNotOptimize(bench::CountCellOpenings(g_pairs[kFullPage].current));
    benchmark::DoNotOptimize(bench::CountCellOpenings(g_pairs[kFullPage].next));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// A plain copy of the pair, as ScrapePair makes before it begins.
void BM_CopyFullPair(benchmark::State& state) {
  const PagePair& pair = g_pairs[kFullPage];
  for (auto _ : state) {
    memcpy(g_page_buffer, pair.current.c_str(), pair.current.size() + 1);
    memcpy(g_day_page_buffer, pair.next.c_str(), pair.next.size() + 1);
    benchmark::ClobberMemory();
  }
}

void BM_ScrapeAllPairs(benchmark::State& state) {
  for (auto _ : state)
    for (int page = 0; page < kPageCount; ++page) ScrapePair(page);
}

void BM_PlainPassAllPairs(benchmark::State& state) {
  for (auto _ : state)
    for (const PagePair& pair : g_pairs) {
      benchmark::DoNotOptimize(bench::CountCellOpenings(pair.current));
      benchmark::DoNotOptimize(bench::CountCellOpenings(pair.next));
    }
}

// The replacement that searches from the start after every replacement.
void RestartReplaceAll(char* text, size_t capacity, const char* needle, const char* replacement) {
  size_t n = strlen(needle), r = strlen(replacement);
  size_t length = strlen(text);
  for (char* at; (at = strstr(text, needle)) != nullptr;) {
    size_t tail = length - static_cast<size_t>(at - text) - n;
    if (length - n + r > capacity - 1) break;
    memmove(at + r, at + n, tail + 1);
    memcpy(at, replacement, r);
    length = length - n + r;
  }
}

// The needle for ReplaceAll: a cell opening (18 on page 16), a programme's
// time (331) or any span's opening (about 2000): the restart version's cost
// grows with the number of occurrences, ours does not.
const char* const kReplaceNeedles[] = {"<td class=\"\">", "<span class=\"time\">",
                                       "<span class=\""};

void BM_ReplaceAllOurs(benchmark::State& state) {
  const std::string& page = g_pairs[kFullPage].current;
  const char* needle = kReplaceNeedles[state.range(0)];
  for (auto _ : state) {
    memcpy(g_page_buffer, page.c_str(), page.size() + 1);
    ReplaceAll(g_page_buffer, kPageBufferBytes, needle, kCellMarker, g_scratch, sizeof g_scratch);
  }
}

void BM_ReplaceAllRestart(benchmark::State& state) {
  const std::string& page = g_pairs[kFullPage].current;
  const char* needle = kReplaceNeedles[state.range(0)];
  for (auto _ : state) {
    memcpy(g_page_buffer, page.c_str(), page.size() + 1);
    RestartReplaceAll(g_page_buffer, kPageBufferBytes, needle, kCellMarker);
  }
}

void BM_WholeRefreshFromSite(benchmark::State& state) {
  if (!IsHostChar('A')) {
    state.SkipWithError("this build's HTTP client is the placeholder");
    return;
  }
  for (auto _ : state) {
    g_listing->refresh_gate.MakeDue();
    g_listing->RefreshIfDue("3", "e", "k", "", g_all_tags.c_str());
    if (g_listing->refresh_gate.interval_minutes() != 360) state.SkipWithError("a page failed");
  }
}

BENCHMARK(BM_ScrapeFullPair)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainPassFullPair)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyFullPair)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrapeAllPairs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPassAllPairs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAllOurs)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplaceAllRestart)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeRefreshFromSite)->Unit(benchmark::kMillisecond)->Iterations(5);

// Keeps every run's CPU time per iteration, to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> cpu;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.iterations > 0) cpu[run.benchmark_name()] = run.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Ratio(const char* what, const std::string& a, const std::string& b) {
    if (cpu.count(a) && cpu.count(b) && cpu[b] > 0)
      printf("%-58s %8.1fx\n", what, cpu[a] / cpu[b]);
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string pages, site;
  std::vector<char*> rest = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--pages") == 0 && i + 1 < argc) pages = argv[++i];
    else if (strcmp(argv[i], "--site") == 0 && i + 1 < argc) site = argv[++i];
    else rest.push_back(argv[i]);
  }
  if (pages.empty()) {
    fprintf(stderr, "usage: refresh_bench --pages FOLDER --site HOST:PORT [flags]\n");
    return 2;
  }
  if (site.empty()) site = "127.0.0.1:18080";
  g_scraper = std::make_unique<PageScraper>(site.c_str());
  g_records = std::make_unique<ChannelRecords>();
  g_listing = test_support::MakeListing(site);
  CopyText(g_all_channels.row_template, kRowTemplateBytes, "[aika] [ohjelma][linkki]%b");
  for (int p = 1; p <= kLastPosition; ++p) g_all_channels.channels.selected[p] = true;
  for (int page = 0; page < kPageCount; ++page) {
    std::string base = pages + "/pg" + std::to_string(page + 1);
    g_pairs[page].current = ReadFile(base + "_current.html");
    g_pairs[page].next = ReadFile(base + "_next.html");
    if (g_pairs[page].current.empty()) {
      fprintf(stderr, "missing page %s_current.html\n", base.c_str());
      return 2;
    }
  }
  for (int p = 1; p <= kLastPosition; ++p) g_all_tags += kChannelTable[p];
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printf("\nRatios (CPU time):\n");
  reporter.Ratio("scrape of page pair 16 / one memmem pass", "BM_ScrapeFullPair",
                 "BM_PlainPassFullPair");
  reporter.Ratio("scrape of all 27 pairs / one memmem pass", "BM_ScrapeAllPairs",
                 "BM_PlainPassAllPairs");
  reporter.Ratio("restart ReplaceAll / ours, cell opening", "BM_ReplaceAllRestart/0",
                 "BM_ReplaceAllOurs/0");
  reporter.Ratio("restart ReplaceAll / ours, programme time", "BM_ReplaceAllRestart/1",
                 "BM_ReplaceAllOurs/1");
  reporter.Ratio("restart ReplaceAll / ours, span opening", "BM_ReplaceAllRestart/2",
                 "BM_ReplaceAllOurs/2");
  benchmark::Shutdown();
  return 0;
}
