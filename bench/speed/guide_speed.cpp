/*
 * Writes a synthetic XMLTV guide to disk, refreshes channel records from it once to read the
 * memory cost, then times that refresh against a bare expat parse of the same bytes. The order
 * matters: the streamed refresh and its peak reading come before the file is loaded into a string,
 * which would otherwise count as memory in use. The timed cases share one failure flag, and a
 * failure at any checked step returns no rows.
 */
#include "bench/speed/guide_speed.h"

#include <expat.h>
#include <stdio.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <memory>

#include "bench/speed/interleaved_timer.h"
#include "platform/byte_source.h"
#include "platform/clock.h"
#include "ruutix/listing/channel_records.h"
#include "ruutix/listing/listing_settings.h"
#include "ruutix/xmltv/channel_map.h"
#include "ruutix/xmltv/guide_refresh.h"
#include "tests/support/memory_source.h"

namespace speed {

namespace {

const int kChannels = 100;
// Programme dates keep the month fixed at 03 and count days up from the 10th, so the guide has to
// end by 31 March. With 8 days the last stop falls on the 18th; 21 is the most that fits.
const int kDays = 8;
// The guide's first day; the refresh runs on its third.
// 2026-03-12 18:45 UTC (20:45 at +2).
uint64_t NowUtc(void*) { return 134178147000000000ull; }
// Only the UTC reading is fixed; local_now is still the system clock's own.
platform::Clock NowClock() { return {&NowUtc, platform::SystemClock().local_now, nullptr}; }

// A guide shaped like a national feed: per programme two titles, a
// description, categories, a rating. Channels whose ids the built-in map
// names come first (those a layout can show), then others.
void WriteGuide(const ruutix::ChannelMap& map, FILE* out) {
  std::vector<std::string> ids;
  for (const ruutix::MapLine& line : map.lines())
    if (ids.size() < 40) ids.push_back(line.names[0]);
  while (ids.size() < kChannels) ids.push_back("extra" + std::to_string(ids.size()) + ".example");
  fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv generator-info-name=\"speed\">\n", out);
  for (const std::string& id : ids)
    fprintf(out, "  <channel id=\"%s\">\n    <display-name lang=\"fi\">%s</display-name>\n"
            "    <url>https://tv.example/%s</url>\n  </channel>\n", id.c_str(), id.c_str(),
            id.c_str());
  uint32_t seed = 12345;
  // Steps the generator and gives bits 8 to 23 of the new state, 0 to 65535. The unsigned product
  // wraps, and the fixed seed repeats the same draws on every run.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
  // These go into the XML as they stand, so a markup character has to be escaped here, as the
  // ampersand is.
  const char* const words[] = {"Uutiset", "S\xC3\xA4\xC3\xA4", "Elokuva", "Dokumentti",
                               "Urheilu", "Kotimaa", "P\xC3\xA4iv\xC3\xA4n", "Ilta",
                               "&amp;", "Sarja", "Jakso", "Lapset"};
  std::string desc;
  for (const std::string& id : ids) {
    int minute = 0;  // from 05:00 local (03:00 UTC) of the first day
    while (minute < kDays * 24 * 60) {
      // 5 to 120 minutes; the lower bound keeps the loop moving forward.
      int length = 5 + static_cast<int>(next() % 116);
      int start = minute, stop = minute + length;
      char start_text[32], stop_text[32];
      // The 180 minutes shift minute 0 to 03:00 UTC on the 10th. Minute 1300 gives 1480, one whole
      // day and 40 minutes, so 00:40 on the 11th.
      snprintf(start_text, sizeof start_text, "202603%02d%02d%02d00 +0000", 10 + (180 + start) / 1440,
               (180 + start) % 1440 / 60, (180 + start) % 60);
      snprintf(stop_text, sizeof stop_text, "202603%02d%02d%02d00 +0000", 10 + (180 + stop) / 1440,
               (180 + stop) % 1440 / 60, (180 + stop) % 60);
      desc.clear();
      // 170 to 469 words, which makes the descriptions the bulk of the file.
      int desc_words = 170 + static_cast<int>(next() % 300);
      for (int w = 0; w < desc_words; ++w) {
        desc += words[next() % 12];
        desc += ' ';
      }
      fprintf(out,
              "  <programme start=\"%s\" stop=\"%s\" channel=\"%s\">\n"
              "    <title lang=\"fi\">%s %s %u</title>\n"
              "    <title lang=\"sv\">%s %u</title>\n"
              "    <desc lang=\"fi\">%s</desc>\n"
              "    <category lang=\"fi\">%s</category><category lang=\"en\">Series</category>\n"
              "    <rating system=\"VET\"><value>K12</value></rating>\n"
              "  </programme>\n",
              start_text, stop_text, id.c_str(), words[next() % 12], words[next() % 12],
              next() % 100, words[next() % 12], next() % 100, desc.c_str(), words[next() % 12]);
      // The next programme starts where this one stops, so a channel has no gaps; its last
      // programme may run past the final day.
      minute = stop;
    }
  }
  fputs("</tv>\n", out);
}

void XMLCALL NoStart(void*, const XML_Char*, const XML_Char**) {}
void XMLCALL NoEnd(void*, const XML_Char*) {}
void XMLCALL NoText(void*, const XML_Char*, int) {}

// Expat on the whole text in 64 KiB pieces, with handlers that do nothing.
bool BareParse(const std::string& bytes) {
  XML_Parser parser = XML_ParserCreate(nullptr);
  XML_SetElementHandler(parser, NoStart, NoEnd);
  XML_SetCharacterDataHandler(parser, NoText);
  bool ok = true;
  for (size_t at = 0; ok && at < bytes.size(); at += 65536) {
    size_t n = bytes.size() - at < 65536 ? bytes.size() - at : 65536;
    ok = XML_Parse(parser, bytes.data() + at, static_cast<int>(n), 0) == XML_STATUS_OK;
  }
  // The empty final piece tells expat the text is complete, so a document cut off midway fails
  // here.
  ok = ok && XML_Parse(parser, "", 0, 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return ok;
}

// Kilobytes of a line of /proc/self/status ("VmRSS:", "VmHWM:").
long StatusKb(const char* key) {
  FILE* f = fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  // Stays -1 when no line starts with the key, the same answer as for a file that cannot be
  // opened.
  long kb = -1;
  while (fgets(line, sizeof line, f))
    if (strncmp(line, key, strlen(key)) == 0) kb = atol(line + strlen(key));
  fclose(f);
  return kb;
}

// Writing 5 to clear_refs makes Linux set the process's peak resident size (VmHWM) back to its
// current size.
bool ResetPeak() {
  FILE* f = fopen("/proc/self/clear_refs", "w");
  if (!f) return false;
  bool ok = fputs("5", f) >= 0;
  // The stream is buffered, so a refused write may show up only at fclose; its result therefore
  // counts too.
  return fclose(f) == 0 && ok;
}

std::string ReadAll(const std::string& path) {
  std::string data;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return data;
  char piece[1 << 16];
  size_t n;
  while ((n = fread(piece, 1, sizeof piece, f)) > 0) data.append(piece, n);
  fclose(f);
  return data;
}

}  // namespace

std::vector<GuideFigure> MeasureGuideRefresh(const std::string& folder, int rounds) {
  std::vector<GuideFigure> rows;
  ruutix::ChannelMap map;
  if (!map.Read(ruutix::kBuiltInChannelMap, ruutix::kBuiltInChannelMapLength)) return rows;
  const std::string path = folder + "/speed-guide.xml";
  FILE* out = fopen(path.c_str(), "wb");
  if (!out) {
    fprintf(stderr, "speed_table: cannot write %s\n", path.c_str());
    return rows;
  }
  WriteGuide(map, out);
  fclose(out);

  // The state a loaded library holds, every map tag shown.
  std::unique_ptr<ruutix::ChannelRecords> records(new ruutix::ChannelRecords());
  // The tags go in before ReadListingSettings, which is given this set together with the layout
  // that names them.
  for (const ruutix::MapLine& line : map.lines()) records->tags.Add(line.tag.c_str());
  records->guide_records = true;
  std::string layout;
  for (const ruutix::MapLine& line : map.lines()) layout += line.tag + "%b";
  const ruutix::ListingSettings settings =
      ruutix::ReadListingSettings("3", "e", "k", "", layout.c_str(), &records->tags);
  ruutix::GuideRefresh refresh(path.c_str(), map, true);

  // Memory: the refresh reads the file as the library does, streamed.
  long before_kb = StatusKb("VmRSS:");
  // Reset after the baseline reading and just before the refresh, so that the peak leaves out the
  // setup above.
  bool peak_reset = ResetPeak();
  bool ok = refresh.Refresh(settings, records.get(), NowClock());
  long peak_kb = StatusKb("VmHWM:");
  if (!ok) {
    fprintf(stderr, "speed_table: the guide refresh failed\n");
    return rows;
  }

  // Both timed cases work from this copy in memory, which keeps disk reads out of their ratio.
  const std::string bytes = ReadAll(path);
  InterleavedTimer timer;
  bool failed = false;
  // The target of 1 microsecond is far below one parse, so each sample is a single call. The flag
  // is or-ed last: the work still runs after a failure, and a later success does not clear it.
  int bare = timer.Add("expat, bare", [&bytes, &failed] { failed = !BareParse(bytes) || failed; },
                       1);
  int full = timer.Add("guide refresh", [&] {
    failed = !refresh.RefreshFrom(std::unique_ptr<platform::ByteSource>(new test_support::MemorySource(bytes, SIZE_MAX)),
                                  settings, records.get(), NowClock()) || failed;
  }, 1);
  timer.Run(rounds);
  if (failed) {
    fprintf(stderr, "speed_table: a guide parse or refresh failed\n");
    return rows;
  }
  char what[128];
  snprintf(what, sizeof what, "guide, %.1f MB (%d channels, %d days), expat's bare parse, ms",
           static_cast<double>(bytes.size()) / 1e6, kChannels, kDays);
  // Each figure with the lowest and highest of its per-round values.
  auto spread = [&timer](GuideFigure row, double (*of)(const InterleavedTimer&, int, int, int),
                         int a, int b) {
    // Round 0 seeds both bounds without a check, so `rounds` must be at least 1.
    row.lowest = row.highest = of(timer, a, b, 0);
    for (int round = 1; round < timer.rounds(); ++round) {
      double v = of(timer, a, b, round);
      row.lowest = std::min(row.lowest, v);
      row.highest = std::max(row.highest, v);
    }
    return row;
  };
  // This and `ratio` capture nothing, which lets them convert to the plain function pointer that
  // `spread` takes.
  auto ms = [](const InterleavedTimer& t, int a, int, int round) {
    return t.SampleOf(a, round) * 1e3;
  };
  auto ratio = [](const InterleavedTimer& t, int a, int b, int round) {
    return t.SampleOf(a, round) / t.SampleOf(b, round);
  };
  rows.push_back(spread({what, 0, timer.Median(bare) * 1e3, "%.0f"}, ms, bare, bare));
  snprintf(what, sizeof what, "  guide refresh, %lu map tags shown, ms",
           static_cast<unsigned long>(map.lines().size()));
  rows.push_back(spread({what, 0, timer.Median(full) * 1e3, "%.0f"}, ms, full, full));
  rows.push_back(spread({"guide refresh / expat's bare parse of the same bytes", 1.5,
                         timer.Median(full) / timer.Median(bare), "%.2f"},
                        ratio, full, bare));
  rows.push_back({"  memory before the guide refresh, MB", 0, before_kb / 1024.0, "%.1f"});
  // Without the reset VmHWM could date from before the refresh, and the difference would mean
  // nothing. With 56320 kB before and a peak of 60416 kB the row shows 4.0. The other row's format
  // has no conversion, so it prints as plain text.
  if (peak_reset && before_kb > 0 && peak_kb > 0)
    rows.push_back({"guide refresh's peak memory above that before it, MB", 8,
                    (peak_kb - before_kb) / 1024.0, "%.1f"});
  else
    rows.push_back({"guide refresh's peak memory: /proc/self/clear_refs not writable", 8, 0,
                    "n/a"});
  return rows;
}

}  // namespace speed
