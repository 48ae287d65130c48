// The speed table: every figure the listing's speed is judged by, measured
// in one run on the same saved pages, each against its aim.
//
//   speed_table --pages FOLDER [--rounds N] [--guide-folder DIR]
//   speed_table --guide-only --guide-folder DIR
//
// FOLDER holds pgN_current.html and pgN_next.html (N = 1..27), as
// tools/save_speed_pages.py writes them. The floor of a text is the faster
// of two plain scans that visit its marks in one pass: memchr through every
// '<' and memmem through every "<td class=\"". memchr for a byte the text
// lacks only streams it through the cache (twenty times faster than either
// scan that stops at marks) and is shown as that, not as a floor; the
// memmem scan alone, the floor of earlier benchmarks, is shown beside the
// scrape and ReplaceAll.
// All cases are timed interleaved (InterleavedTimer), so ratios are taken
// between medians of the same rounds. The table is a report: it is printed
// whole whether or not an aim is met, and the exit status says only whether
// the measuring itself worked.
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/plain_scans.h"
#include "bench/speed/guide_speed.h"
#include "bench/speed/interleaved_timer.h"
#include "bench/speed/loopback_site.h"
#include "platform/clock.h"
#include "ruutix/format/current_row.h"
#include "ruutix/format/day_difference.h"
#include "ruutix/format/record_rows.h"
#include "ruutix/listing/channel_records.h"
#include "ruutix/listing/channels.h"
#include "ruutix/listing/listing_settings.h"
#include "ruutix/listing/row_template.h"
#include "ruutix/site/page_marks.h"
#include "ruutix/site/scrape.h"
#include "ruutix/site/site_refresh.h"
#include "ruutix/text/bounded_text.h"
#include "ruutix/text/leading_decimal.h"
#include "ruutix/text/replace_all.h"
#include "tests/support/ruutix_listing.h"

extern char** environ;

namespace {

using namespace ruutix;
using speed::InterleavedTimer;

const char kRowTemplate[] = "[aika] [ohjelma][linkki]%b";
const int kFullPage = 15;  // page 16: five channels
const int kFormatChannels = 20;

struct PagePair {
  std::string current, next;
  std::string current_path, next_path;
};
std::vector<PagePair> g_pairs(kPageCount);

// The refresh stage's buffers, as it fetches into them.
char g_page_buffer[kPageBufferBytes];
char g_day_page_buffer[kPageBufferBytes];
char g_scratch[kPageBufferBytes];
char g_day_value[kDayValueBytes];
MarkedPage g_current, g_next;
std::unique_ptr<PageScraper> g_scraper;
std::unique_ptr<ChannelRecords> g_records;
volatile size_t g_sink;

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

// ---- the floor -------------------------------------------------------------

size_t MemchrAbsent(const std::string& text) {
  return memchr(text.data(), '\0', text.size()) != nullptr;
}

size_t MemchrEvery(const std::string& text) {
  size_t found = 0;
  const char* at = text.data();
  const char* end = at + text.size();
  while ((at = static_cast<const char*>(memchr(at, '<', static_cast<size_t>(end - at))))) {
    ++found;
    ++at;
  }
  return found;
}

using Scan = size_t (*)(const std::string&);
const Scan kFloorScans[] = {&MemchrAbsent, &MemchrEvery, &bench::CountCellOpenings};
const int kMemmemScan = 2;  // its index there

// The floor scans of `texts` as cases; their ids.
std::vector<int> AddFloor(InterleavedTimer* timer, const std::string& name,
                          std::vector<const std::string*> texts) {
  std::vector<int> ids;
  for (Scan scan : kFloorScans)
    ids.push_back(timer->Add(name, [texts, scan] {
      size_t n = 0;
      for (const std::string* text : texts) n += scan(*text);
      g_sink = n;
    }));
  return ids;
}

// ---- ReplaceAll --------------------------------------------------------------

// The replacement that searches from the start after every replacement.
// Called out of line, as ReplaceAll is from its library: inlined here, it
// would have the lengths of the constant needles counted at build time.
__attribute__((noinline)) void RestartReplaceAll(char* text, size_t capacity, const char* needle,
                                                 const char* replacement) {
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

// A cell opening (few on a page), a programme's time (one per programme)
// and any span's opening (several per programme).
const char* const kPageNeedles[] = {"<td class=\"\">", "<span class=\"time\">", "<span class=\""};
const char* const kPageNeedleNames[] = {"cell opening", "programme time", "span opening"};

// A row as the scrape fills it from the template.
struct Programme {
  std::string time, title, link;
};
char g_row[kRowTextBytes];
char g_row_scratch[kRowTextBytes];
RowTemplate g_row_template;

void FillRowByReplaceAll(const char* row_template, const Programme& p, bool restart) {
  CopyText(g_row, sizeof g_row, row_template);
  const char* tags[] = {"[aika]", "[ohjelma]", "[linkki]"};
  const std::string* values[] = {&p.time, &p.title, &p.link};
  for (int i = 0; i < 3; ++i) {
    if (restart)
      RestartReplaceAll(g_row, sizeof g_row, tags[i], values[i]->c_str());
    else
      ReplaceAll(g_row, sizeof g_row, tags[i], values[i]->c_str(), g_row_scratch,
                 sizeof g_row_scratch);
  }
}

// Other short texts: a title's entity passes, and texts where the
// needle's first character comes before the occurrence.
struct ShortCase {
  const char* name;
  const char* text;
  const char* needle;
  const char* replacement;
};
const ShortCase kShortCases[] = {
    {"title without the entity", "Uutiset ja s\xe4\xe4, sitten elokuva", "&amp;", "&"},
    {"title with one entity", "Luonnon voimat &amp; ihmiset", "&amp;", "&"},
    {"five entities", "a &amp; b &amp; c &amp; d &amp; e &amp; f", "&amp;", "&"},
    {"entities that complete new ones", "Tom &amp;amp; Jerry &amp;amp;amp;", "&amp;", "&"},
    {"a tag four times, longer value", "[t] [t] [t] [t] loppu", "[t]", "Pitk\xe4 ohjelman nimi"},
    {"first character before the occurrence", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "ab", "x"},
    {"long needle, first part before", "<span class=\"time\">20:30</span> <span class=\"desc\">",
     "<span class=\"desc\">", "<p>"},
};

void ReplaceShortCase(const ShortCase& c, bool restart) {
  CopyText(g_row, sizeof g_row, c.text);
  if (restart)
    RestartReplaceAll(g_row, sizeof g_row, c.needle, c.replacement);
  else
    ReplaceAll(g_row, sizeof g_row, c.needle, c.replacement, g_row_scratch, sizeof g_row_scratch);
}

// ---- the scrape -------------------------------------------------------------

ListingSettings AllChannels(const char* row_template) {
  ListingSettings settings;
  CopyText(settings.row_template, kRowTemplateBytes, row_template);
  for (int p = 1; p <= kLastPosition; ++p) settings.channels.selected[p] = true;
  return settings;
}

void CopyPair(int page_index) {
  const PagePair& pair = g_pairs[page_index];
  memcpy(g_page_buffer, pair.current.c_str(), pair.current.size() + 1);
  memcpy(g_day_page_buffer, pair.next.c_str(), pair.next.size() + 1);
}

// What one refresh does with a fetched pair, the fetch left out.
void ScrapePair(int page_index, const ListingSettings& settings) {
  CopyPair(page_index);
  MarkCells(g_page_buffer, &g_current);
  FindDayValue(g_page_buffer, g_day_value, kDayValueBytes);
  MarkCells(g_day_page_buffer, &g_next);
  g_scraper->ScrapePagePair(page_index, g_current, g_next, settings, platform::SystemClock(),
                            g_records.get());
}

// The programmes the scrape fills rows with, read back from records made
// with a template that keeps the three values apart.
std::vector<Programme> ScrapedProgrammes() {
  ListingSettings apart = AllChannels("[aika]\t[ohjelma]\t[linkki]\x01");
  std::vector<Programme> found;
  for (int page = 0; page < kPageCount; ++page) ScrapePair(page, apart);
  for (int p = 1; p <= kLastPosition; ++p) {
    const std::string& record = g_records->record[p];
    size_t at = 0;
    for (size_t mark; (mark = record.find("<rEt>", at)) != std::string::npos; at = mark + 5) {
      std::string row = record.substr(at, mark - at);
      size_t tab1 = row.find('\t');
      size_t tab2 = tab1 == std::string::npos ? tab1 : row.find('\t', tab1 + 1);
      size_t end = tab2 == std::string::npos ? tab2 : row.find('\x01', tab2 + 1);
      if (end == std::string::npos || tab1 < 4) continue;
      found.push_back(Programme{row.substr(4, tab1 - 4), row.substr(tab1 + 1, tab2 - tab1 - 1),
                                row.substr(tab2 + 1, end - tab2 - 1)});
    }
  }
  return found;
}

// ---- the formatting pass ------------------------------------------------------

// The minutes a pass is timed at: 06:00 to 23:59 of the saved pages' day.
const int kFormatMinutes = 18 * 60;
platform::LocalDateTime FormatMinute(int minute) {
  return platform::LocalDateTime{2026, 12, 23, 6 + minute / 60, minute % 60, 0};
}

// Where reading `row` stops: through the mark that ends it, or the record's end.
size_t ReadEnd(const std::string& record, const RecordRow& row) {
  if (row.next_marker == std::string::npos) return record.size();
  return std::min(record.size(), row.next_marker + kRowMarkLength);
}

// How many bytes from its start the formatting pass at `now` reads of
// `record`: the rows up to the programme on air, then `row_count` rows
// on from it (a repeat takes no place), as the pass gathers them.
size_t BytesThePassReads(const std::string& record, const platform::LocalDateTime& now,
                         long row_count) {
  RecordRow row;
  if (!FirstRow(record, &row)) return record.size();
  int days = DayDifference(record.c_str(), now.year, now.month, now.day);
  row = FindCurrentRow(record, row, days, now.hour * 100 + now.minute);
  size_t end = ReadEnd(record, row);
  std::string_view previous;
  for (long k = 0; k < row_count;) {
    if (k > 0 && !IsAfterSentinel(row)) row = NextRow(record, row);
    end = std::max(end, ReadEnd(record, row));
    if (IsAfterSentinel(row)) break;  // it fills every place left
    if (k == 0 || row.text != previous) ++k;
    previous = row.text;
  }
  // A single row's end time is the start of the row after it.
  if (row_count == 1 && !IsAfterSentinel(row))
    end = std::max(end, ReadEnd(record, NextRow(record, row)));
  return end;
}

// ---- curl ----------------------------------------------------------------------

// Runs curl on `urls`, its output thrown away; false when it cannot be run
// or fails.
bool RunCurl(const std::vector<std::string>& urls) {
  std::vector<std::string> words = {"curl", "--silent", "--fail"};
  for (const std::string& url : urls) {
    words.push_back("--output");
    words.push_back("/dev/null");
    words.push_back(url);
  }
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(&word[0]);
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 1, 0);
  pid_t child;
  int started = posix_spawnp(&child, "curl", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return false;
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// ---- the table -------------------------------------------------------------------

// A figure from the seconds per call of the timer's cases: the medians give
// its value, each round's samples its spread.
using Seconds = std::function<double(int id)>;
using Figure = std::function<double(const Seconds& seconds)>;

struct Measured {
  double value, lowest, highest;
};

// `figure` on the medians (or, with `median_of_rounds`, the median of its
// per-round values), with the lowest and highest of its per-round values.
Measured Measure(const InterleavedTimer& timer, const Figure& figure,
                 bool median_of_rounds = false) {
  std::vector<double> per_round;
  for (int round = 0; round < timer.rounds(); ++round)
    per_round.push_back(figure([&timer, round](int id) { return timer.SampleOf(id, round); }));
  Measured m{0, 0, 0};
  if (per_round.empty()) return m;
  std::sort(per_round.begin(), per_round.end());
  m.lowest = per_round.front();
  m.highest = per_round.back();
  m.value = median_of_rounds ? per_round[per_round.size() / 2]
                             : figure([&timer](int id) { return timer.Median(id); });
  return m;
}

struct TableRow {
  std::string what;
  double aim;  // 0 for a row that only informs
  Measured measured;
  const char* format;  // printf format of the figures
};

// Aims are met with this share to spare, so that a slower or busier
// machine of this kind still meets them.
const double kSpare = 0.2;

void PrintTable(const std::vector<TableRow>& rows) {
  printf("\n%-66s %-7s %9s %9s %9s  %-3s  %s\n", "what", "aim", "measured", "lowest",
         "highest", "met", "20 % spare");
  printf("%-66s %-7s %9s %9s %9s  %-3s  %s\n", std::string(66, '-').c_str(), "-------",
         "---------", "---------", "---------", "---", "----------");
  for (const TableRow& row : rows) {
    char aim[16] = "-", measured[32], lowest[32], highest[32];
    if (row.aim > 0) snprintf(aim, sizeof aim, "<= %g", row.aim);
    snprintf(measured, sizeof measured, row.format, row.measured.value);
    snprintf(lowest, sizeof lowest, row.format, row.measured.lowest);
    snprintf(highest, sizeof highest, row.format, row.measured.highest);
    const char* met = row.aim <= 0 ? "-" : row.measured.value <= row.aim ? "yes" : "no";
    const char* spare =
        row.aim <= 0 ? "-" : row.measured.value <= row.aim * (1 - kSpare) ? "yes" : "no";
    printf("%-66s %-7s %9s %9s %9s  %-3s  %s\n", row.what.c_str(), aim, measured, lowest,
           highest, met, spare);
  }
}

// The CPU's model name, or "unknown".
std::string CpuModel() {
  std::string cpuinfo = ReadFile("/proc/cpuinfo");
  size_t at = cpuinfo.find("model name");
  if (at == std::string::npos) return "unknown";
  size_t colon = cpuinfo.find(':', at);
  size_t end = cpuinfo.find('\n', at);
  if (colon == std::string::npos || colon > end) return "unknown";
  return cpuinfo.substr(colon + 2, end - colon - 2);
}

void PrintMachine() {
  double load[3] = {0, 0, 0};
  getloadavg(load, 3);
  printf("machine: %s, %ld cores online, load average at start %.2f %.2f %.2f\n",
         CpuModel().c_str(), sysconf(_SC_NPROCESSORS_ONLN), load[0], load[1], load[2]);
}

}  // namespace

// The guide rows (guide_speed.h), with the spread of their rounds.
void AddGuideRows(const std::string& guide_folder, std::vector<TableRow>* rows) {
  for (const speed::GuideFigure& g : speed::MeasureGuideRefresh(guide_folder, 7)) {
    const Measured m{g.measured, g.lowest == 0 && g.highest == 0 ? g.measured : g.lowest,
                     g.lowest == 0 && g.highest == 0 ? g.measured : g.highest};
    rows->push_back(TableRow{g.what, g.aim, m, g.format});
  }
}

int main(int argc, char** argv) {
  std::string folder;
  std::string guide_folder;  // "": no guide rows
  int rounds = 15;
  bool guide_only = false;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--pages") == 0 && i + 1 < argc) folder = argv[++i];
    else if (strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) rounds = atoi(argv[++i]);
    else if (strcmp(argv[i], "--guide-folder") == 0 && i + 1 < argc) guide_folder = argv[++i];
    else if (strcmp(argv[i], "--guide-only") == 0) guide_only = true;
  }
  // Only the guide rows (a few seconds, against the whole table's minutes).
  if (guide_only && !guide_folder.empty()) {
    PrintMachine();
    std::vector<TableRow> rows;
    AddGuideRows(guide_folder, &rows);
    PrintTable(rows);
    return rows.empty() ? 1 : 0;
  }
  if (folder.empty() || rounds < 1) {
    fprintf(stderr,
            "usage: speed_table --pages FOLDER [--rounds N] [--guide-folder DIR]\n"
            "       speed_table --guide-only --guide-folder DIR\n");
    return 2;
  }
  size_t page_bytes = 0;
  std::map<std::string, std::string> site_bodies;
  for (int page = 0; page < kPageCount; ++page) {
    PagePair& pair = g_pairs[page];
    std::string base = folder + "/pg" + std::to_string(page + 1);
    pair.current = ReadFile(base + "_current.html");
    pair.next = ReadFile(base + "_next.html");
    char day_value[kDayValueBytes];
    if (pair.current.empty() || pair.next.empty() ||
        !FindDayValue(pair.current.c_str(), day_value, sizeof day_value)) {
      fprintf(stderr, "speed_table: page pair %d missing or without its day value in %s\n",
              page + 1, folder.c_str());
      return 2;
    }
    std::string number = std::to_string(page + 1);
    pair.current_path = "/tvopas/?pg=" + number + "&vw=channels&sh=all";
    pair.next_path = "/tvopas/?pg=" + number + "&vw=channels&dy=" + day_value;
    site_bodies[pair.current_path] = pair.current;
    site_bodies[pair.next_path] = pair.next;
    page_bytes += pair.current.size() + pair.next.size();
  }

  g_scraper = std::make_unique<PageScraper>("127.0.0.1:18080");
  g_records = std::make_unique<ChannelRecords>();
  const ListingSettings with_template = AllChannels(kRowTemplate);
  const ListingSettings tag_free = AllChannels("%b");
  const std::vector<Programme> programmes = ScrapedProgrammes();

  InterleavedTimer timer;

  // ReplaceAll on a whole page: the page is copied in before every pass,
  // and the copy's own time taken off.
  const std::string& full = g_pairs[kFullPage].current;
  std::vector<int> full_floor = AddFloor(&timer, "floor of page 16", {&full});
  int page_copy = timer.Add("page copy", [&full] {
    memcpy(g_page_buffer, full.c_str(), full.size() + 1);
  });
  int ours_page[3], restart_page[3];
  for (int k = 0; k < 3; ++k) {
    const char* needle = kPageNeedles[k];
    ours_page[k] = timer.Add("ReplaceAll", [&full, needle] {
      memcpy(g_page_buffer, full.c_str(), full.size() + 1);
      ReplaceAll(g_page_buffer, kPageBufferBytes, needle, kCellMarker, g_scratch,
                 sizeof g_scratch);
    });
    restart_page[k] = timer.Add("restart ReplaceAll", [&full, needle] {
      memcpy(g_page_buffer, full.c_str(), full.size() + 1);
      RestartReplaceAll(g_page_buffer, kPageBufferBytes, needle, kCellMarker);
    });
  }
  // ReplaceAll on a short row: the three calls that fill one row.
  const Programme row{"20:30", "Uutiset &amp; s\xe4\xe4",
                      "%l127.0.0.1:18080/tvopas/ohjelma/?id=1234567"};
  // Short texts differ by a few nanoseconds: their own timer takes many
  // short samples, so that a passing change of the machine's pace moves
  // the medians of both versions alike.
  InterleavedTimer short_texts;
  const int kShortTextRounds = 301;
  int row_copy = short_texts.Add(
      "row copy", [] { CopyText(g_row, sizeof g_row, kRowTemplate); }, 200);
  int ours_row = short_texts.Add(
      "row, ReplaceAll", [&row] { FillRowByReplaceAll(kRowTemplate, row, false); }, 200);
  int restart_row = short_texts.Add(
      "row, restart", [&row] { FillRowByReplaceAll(kRowTemplate, row, true); }, 200);
  struct ShortCaseIds {
    int copy, ours, restart;
  };
  std::vector<ShortCaseIds> short_ids;
  for (const ShortCase& c : kShortCases) {
    const ShortCase* k = &c;
    short_ids.push_back(
        {short_texts.Add("copy", [k] { CopyText(g_row, sizeof g_row, k->text); }, 200),
         short_texts.Add("ours", [k] { ReplaceShortCase(*k, false); }, 200),
         short_texts.Add("restart", [k] { ReplaceShortCase(*k, true); }, 200)});
  }

  // The scrape of each pair, its copy taken off, against the floor of both pages.
  std::vector<int> scrape(kPageCount), pair_copy(kPageCount);
  std::vector<std::vector<int>> pair_floor(kPageCount);
  for (int page = 0; page < kPageCount; ++page) {
    pair_floor[page] = AddFloor(&timer, "floor of a pair",
                                {&g_pairs[page].current, &g_pairs[page].next});
    pair_copy[page] = timer.Add("pair copy", [page] { CopyPair(page); });
    scrape[page] = timer.Add("scrape", [page, &with_template] { ScrapePair(page, with_template); });
  }

  // Row filling: by the row template's pieces, as the scrape fills each
  // row, and as three ReplaceAll calls, on the same programmes; and inside
  // the scrape (all pairs with the template less all pairs with a template
  // without tags: a difference of two whole scrapes, so it spreads widely).
  int all_with_template = timer.Add("scrape all", [&with_template] {
    for (int page = 0; page < kPageCount; ++page) ScrapePair(page, with_template);
  });
  int all_tag_free = timer.Add("scrape all, tag-free template", [&tag_free] {
    for (int page = 0; page < kPageCount; ++page) ScrapePair(page, tag_free);
  });
  int fill_by_replace = timer.Add("rows by ReplaceAll", [&programmes] {
    for (const Programme& p : programmes) FillRowByReplaceAll(kRowTemplate, p, false);
  });
  int rows_by_replace = short_texts.Add("rows by ReplaceAll", [&programmes] {
    for (const Programme& p : programmes) FillRowByReplaceAll(kRowTemplate, p, false);
  }, 1000);
  int rows_by_restart = short_texts.Add("rows by the restart version", [&programmes] {
    for (const Programme& p : programmes) FillRowByReplaceAll(kRowTemplate, p, true);
  }, 1000);
  g_row_template.Use(kRowTemplate);
  int rows_by_template = short_texts.Add("rows by the row template", [&programmes] {
    for (const Programme& p : programmes)
      g_row_template.Fill({p.time.c_str(), p.title.c_str(), p.link.c_str()}, g_row,
                          g_row_scratch);
  }, 1000);
  int row_copies = short_texts.Add("row copies", [&programmes] {
    for (size_t i = 0; i < programmes.size(); ++i) CopyText(g_row, sizeof g_row, kRowTemplate);
  }, 1000);

  // The formatting pass over 20 channels' records from the saved pages.
  std::unique_ptr<test_support::RuutixListing> shown = test_support::MakeListing("127.0.0.1:18080");
  for (int page = 0; page < kPageCount; ++page) ScrapePair(page, with_template);
  {
    std::string layout;
    for (int p = 1; p <= kFormatChannels; ++p) layout += std::string(kChannelTable[p]) + "%b";
    ListingSettings& settings = shown->settings;
    CopyText(settings.layout, kLayoutBytes, layout.c_str());
    CopyText(settings.row_count, kRowCountBytes, "3");
    CopyText(settings.file_output, kFileOutputBytes, "e");
    CopyText(settings.row_template, kRowTemplateBytes, kRowTemplate);
    settings.channels = SelectChannels(settings.layout);
    for (int p = 1; p <= kLastPosition; ++p)
      if (settings.channels.selected[p]) shown->records.record[p] = g_records->record[p];
  }
  // Every minute of the day the pass formats (06:00 to 23:59) in each
  // call, so that the pass and its floor read the same stretches.
  int format_pass = timer.Add("formatting pass", [&shown] {
    size_t sink = 0;
    for (int minute = 0; minute < kFormatMinutes; ++minute) {
      const char* text = shown->format.FormatIfDue(shown->settings, &shown->records,
                                                   FormatMinute(minute), 0,
                                                   &shown->output_file);
      sink += static_cast<size_t>(text[0]);
    }
    g_sink = sink;
  });
  // Its floor: for each of those minutes one memmem scan for the row mark
  // through the bytes of each record that the pass reads at that minute
  // (from the record's start up to its last row gathered).
  const long format_rows = LeadingDecimal(shown->settings.row_count, kRowCountBytes - 1);
  struct ReadStretch {
    const char* text;
    size_t length;
  };
  std::vector<ReadStretch> format_stretches;
  size_t format_read_bytes = 0;
  for (int minute = 0; minute < kFormatMinutes; ++minute)
    for (int p = 1; p <= kLastPosition; ++p) {
      if (!shown->settings.channels.selected[p]) continue;
      const std::string& record = shown->records.record[p];
      size_t length = BytesThePassReads(record, FormatMinute(minute), format_rows);
      format_stretches.push_back({record.data(), length});
      format_read_bytes += length;
    }
  int format_floor = timer.Add("memmem scan of what the pass reads", [&format_stretches] {
    size_t found = 0;
    for (const ReadStretch& stretch : format_stretches) {
      const char* at = stretch.text;
      const char* end = at + stretch.length;
      while ((at = static_cast<const char*>(memmem(at, static_cast<size_t>(end - at), kRowMark,
                                                   kRowMarkLength))) != nullptr) {
        ++found;
        at += kRowMarkLength;
      }
    }
    g_sink = found;
  });

  // A full refresh of all 27 pages from the in-process site, beside curl
  // fetching the same URLs.
  speed::LoopbackSite site(site_bodies);
  if (!site.Start()) {
    fprintf(stderr, "speed_table: cannot start the loopback site\n");
    return 1;
  }
  std::string host = "127.0.0.1:" + std::to_string(site.port());
  std::unique_ptr<test_support::RuutixListing> fetching = test_support::MakeListing(host);
  std::string one_tag_a_page;
  for (int p = 1, page = 0; page < kPageCount; p += kPageChannelCounts[page++])
    one_tag_a_page += kChannelTable[p];
  bool refresh_failed = false;
  auto refresh = [&fetching, &one_tag_a_page, &refresh_failed] {
    fetching->refresh_gate.MakeDue();
    fetching->RefreshIfDue("3", "e", "k", "", one_tag_a_page.c_str());
    if (fetching->refresh_gate.interval_minutes() != 360) refresh_failed = true;
  };
  long before = site.answered();
  refresh();
  long requests_per_refresh = site.answered() - before;
  std::vector<std::string> urls;
  for (const PagePair& pair : g_pairs) {
    urls.push_back("http://" + host + pair.current_path);
    urls.push_back("http://" + host + pair.next_path);
  }
  bool have_curl = RunCurl(urls);
  int full_refresh = timer.Add("full refresh", refresh, 1);
  int curl = have_curl ? timer.Add("curl", [&urls] { RunCurl(urls); }, 1) : -1;

  PrintMachine();
  printf("speed_table: %d rounds of %s\n", rounds, "every case in turn");
  fflush(stdout);
  timer.Run(rounds);
  short_texts.Run(kShortTextRounds);

  // ---- the figures -------------------------------------------------------------
  std::vector<TableRow> rows;
  auto ratio_row = [&rows](const std::string& what, double aim, Measured m, const char* fmt) {
    rows.push_back(TableRow{what, aim, m, fmt});
  };
  auto info_row = [&rows](const std::string& what, Measured m, const char* fmt) {
    rows.push_back(TableRow{what, 0, m, fmt});
  };
  auto on = [&timer](const Figure& figure) { return Measure(timer, figure); };
  // The short texts: each ratio the median of per-round ratios.
  auto on_short = [&short_texts](const Figure& figure) {
    return Measure(short_texts, figure, true);
  };
  // The floor among a text's scans: the faster of those that stop at marks.
  auto floor_of = [](const std::vector<int>& scans) {
    return [scans](const Seconds& s) { return std::min(s(scans[1]), s(scans[2])); };
  };

  const double gb = static_cast<double>(full.size()) * 1e-9;
  info_row("page 16 (" + std::to_string(full.size()) + " bytes), memchr of a byte it lacks, GB/s",
           on([&](const Seconds& s) { return gb / s(full_floor[0]); }), "%.1f");
  info_row("page 16, memchr through every '<', GB/s",
           on([&](const Seconds& s) { return gb / s(full_floor[1]); }), "%.1f");
  info_row("page 16, memmem through every cell opening, GB/s",
           on([&](const Seconds& s) { return gb / s(full_floor[2]); }), "%.1f");
  auto floor16 = floor_of(full_floor);
  ratio_row("ReplaceAll, page 16, cell opening: page scans per pass", 1.5,
            on([&](const Seconds& s) { return (s(ours_page[0]) - s(page_copy)) / floor16(s); }),
            "%.2f");
  info_row("  the same, in memmem scans", on([&](const Seconds& s) {
             return (s(ours_page[0]) - s(page_copy)) / s(full_floor[kMemmemScan]);
           }), "%.2f");
  for (int k = 0; k < 3; ++k)
    ratio_row(std::string("ReplaceAll / restart version, page 16, ") + kPageNeedleNames[k], 1.0,
              on([&, k](const Seconds& s) {
                return (s(ours_page[k]) - s(page_copy)) / (s(restart_page[k]) - s(page_copy));
              }),
              "%.3f");
  auto short_ratio = [](int ours, int restart, int copy) {
    return [=](const Seconds& s) { return (s(ours) - s(copy)) / (s(restart) - s(copy)); };
  };
  ratio_row("ReplaceAll / restart version, short row (3 calls)", 1.0,
            on_short(short_ratio(ours_row, restart_row, row_copy)), "%.3f");
  info_row("  short row (3 calls), ours, ns",
           Measure(short_texts, [&](const Seconds& s) { return (s(ours_row) - s(row_copy)) * 1e9; }),
           "%.0f");
  info_row("  short row (3 calls), restart version, ns",
           Measure(short_texts,
                   [&](const Seconds& s) { return (s(restart_row) - s(row_copy)) * 1e9; }),
           "%.0f");
  ratio_row("ReplaceAll / restart version, every scraped row (3 calls each)", 1.0,
            on_short(short_ratio(rows_by_replace, rows_by_restart, row_copies)), "%.3f");
  for (size_t i = 0; i < short_ids.size(); ++i) {
    const ShortCaseIds& id = short_ids[i];
    ratio_row(std::string("ReplaceAll / restart version, ") + kShortCases[i].name, 1.0,
              on_short(short_ratio(id.ours, id.restart, id.copy)), "%.3f");
  }

  Measured worst{0, 0, 0}, worst_memmem{0, 0, 0};
  int worst_page = 0;
  for (int page = 0; page < kPageCount; ++page) {
    auto pair_floor_of = floor_of(pair_floor[page]);
    Measured r = on([&, page](const Seconds& s) {
      return (s(scrape[page]) - s(pair_copy[page])) / pair_floor_of(s);
    });
    char what[80];
    snprintf(what, sizeof what, "scrape of page pair %2d / floor of its two pages", page + 1);
    ratio_row(what, 4.0, r, "%.1f");
    if (r.value > worst.value) worst = r, worst_page = page + 1;
    Measured to_memmem = on([&, page](const Seconds& s) {
      return (s(scrape[page]) - s(pair_copy[page])) / s(pair_floor[page][kMemmemScan]);
    });
    if (to_memmem.value > worst_memmem.value) worst_memmem = to_memmem;
  }
  ratio_row("scrape, worst pair (page " + std::to_string(worst_page) + ") / floor", 4.0, worst,
            "%.1f");
  info_row("  worst pair / memmem scan of its pages", worst_memmem, "%.1f");

  double per_row = programmes.empty() ? 0 : 1.0 / static_cast<double>(programmes.size());
  ratio_row("row filling by the row template / 3 ReplaceAll calls per row", 1.0,
            on_short([&](const Seconds& s) { return s(rows_by_template) / s(rows_by_replace); }),
            "%.2f");
  info_row("  by the row template, ns per row (" + std::to_string(programmes.size()) + " rows)",
           Measure(short_texts,
                   [&](const Seconds& s) { return s(rows_by_template) * per_row * 1e9; }),
           "%.0f");
  info_row("  3 ReplaceAll calls on the same rows, ns per row",
           Measure(short_texts,
                   [&](const Seconds& s) { return s(rows_by_replace) * per_row * 1e9; }),
           "%.0f");
  auto fill_in_scrape = [&](const Seconds& s) { return s(all_with_template) - s(all_tag_free); };
  info_row("row filling in the scrape (two scrapes' difference), ns per row",
           on([&](const Seconds& s) { return fill_in_scrape(s) * per_row * 1e9; }), "%.0f");
  info_row("  in the scrape / 3 ReplaceAll calls per row",
           on([&](const Seconds& s) { return fill_in_scrape(s) / s(fill_by_replace); }), "%.2f");
  info_row("row filling, share of the scrape of all pairs, %",
           on([&](const Seconds& s) { return 100.0 * fill_in_scrape(s) / s(all_with_template); }),
           "%.0f");

  char what[96];
  snprintf(what, sizeof what, "formatting pass, %d channels / memmem scan of what it reads",
           kFormatChannels);
  ratio_row(what, 2.0, on([&](const Seconds& s) { return s(format_pass) / s(format_floor); }),
            "%.2f");
  snprintf(what, sizeof what, "  formatting pass, %d channels, us", kFormatChannels);
  info_row(what, on([&](const Seconds& s) { return s(format_pass) / kFormatMinutes * 1e6; }),
           "%.1f");
  snprintf(what, sizeof what, "  memmem scan for the row mark through them, us (%zu bytes a pass)",
           format_read_bytes / kFormatMinutes);
  info_row(what, on([&](const Seconds& s) { return s(format_floor) / kFormatMinutes * 1e6; }),
           "%.1f");

  snprintf(what, sizeof what, "full refresh from the loopback site (%ld requests), ms",
           requests_per_refresh);
  info_row(what, on([&](const Seconds& s) { return s(full_refresh) * 1e3; }), "%.1f");
  if (curl >= 0) {
    snprintf(what, sizeof what, "  curl, the same %zu URLs, ms", urls.size());
    info_row(what, on([&](const Seconds& s) { return s(curl) * 1e3; }), "%.1f");
    ratio_row("full refresh / curl on the same URLs", 1.0,
              on([&](const Seconds& s) { return s(full_refresh) / s(curl); }), "%.2f");
  } else {
    rows.push_back(TableRow{"full refresh / curl: curl not installed (or failed)", 1.0,
                            Measured{0, 0, 0}, "n/a"});
  }
  // A refresh from a guide, on a timer of its own (its samples are long).
  if (!guide_folder.empty()) AddGuideRows(guide_folder, &rows);
  PrintTable(rows);
  printf("\n%.1f MB of pages in 27 pairs; each figure a median of %d interleaved samples,\n"
         "the short texts' ratios the median of %d per-round ratios; lowest and highest:\n"
         "the figure taken from each round's samples alone.\n",
         static_cast<double>(page_bytes) / 1e6, rounds, kShortTextRounds);
  if (refresh_failed) {
    fprintf(stderr, "speed_table: a refresh from the loopback site failed\n");
    return 1;
  }
  return 0;
}
