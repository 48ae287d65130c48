// The guide mode's listing and progress bar on small guides made from the
// fuzzer's bytes, against a reference of the rules written here: one to
// three channels of up to six programmes, with missing stops, stops not
// after their starts, gaps, overlaps and equal starts, written in UTC or
// at an offset, around an ordinary instant or one of the clock changes in
// Helsinki's zone. The guide is read at one instant and shown at the same
// or a later one (up to three hours on), as a running host shows it.
//
// The rules: a channel's programmes in start order, of equal starts the
// first in the guide; a stop not after its start counts as none. A
// programme ends at the earlier of its stop and the next start; without a
// stop at the next start; the last one without a stop 30 minutes on. Where
// one ends before the next starts, and after the last, a row "HH:MM -" at
// its end stands for the time until the next start. The first row is what
// is on air (start <= now < end), then the rows after it; before the first
// programme the first row is " -"; after the rows run out, rows " -". A
// row equal to the one before it is shown once. Rows show the local start
// time. ProgressBar: elapsed over length in real seconds, "%3.0f"; "  0"
// when nothing is on air. Any difference traps.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/local_time.h"
#include "ruutix/xmltv/channel_map.h"
#include "tests/support/memory_source.h"
#include "tests/support/ruutix_listing.h"

namespace {

const int64_t kNone = INT64_MIN;
const int64_t kForEver = INT64_MAX;
const int64_t kHour = 3600;

struct Channel {
  const char* tag;
  const char* id;
  const char* name;
};
const Channel kChannels[] = {{"[yle1]", "YleTV1.fi", "Yle TV1"},
                             {"[yle2]", "YleTV2.fi", "Yle TV2"},
                             {"[mtv3]", "MTV3.fi", "MTV3"}};
const int kChannelCount = 3;
const char kMap[] = "[yle1]\tYleTV1.fi|Yle TV1\n[yle2]\tYleTV2.fi|Yle TV2\n[mtv3]\tMTV3.fi|MTV3\n";
const char kLayout[] = "[yle1]%b#%b[yle2]%b#%b[mtv3]";
const char kNoRow[] = " -%b";

// The fuzzer's bytes, read from the front; zeros once they run out.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  unsigned Next() { return at_ < size_ ? data_[at_++] : 0; }
  unsigned Next16() { return Next() << 8 | Next(); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Helsinki's zone, from its rules: UTC+2, UTC+3 from 01:00 UTC on the last
// Sunday of March to 01:00 UTC on the last Sunday of October.
int64_t DaysOfDate(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

int64_t LastSundayOneUtc(int64_t year, int month) {
  const int64_t last = DaysOfDate(year, month, 31);
  const int64_t weekday = ((last + 4) % 7 + 7) % 7;  // 1970-01-01 was a Thursday
  return (last - weekday) * 86400 + kHour;
}

int64_t YearOf(int64_t utc) {
  int64_t y = 1970 + utc / (365 * 86400 + 21600);
  while (DaysOfDate(y, 1, 1) * 86400 > utc) --y;
  while (DaysOfDate(y + 1, 1, 1) * 86400 <= utc) ++y;
  return y;
}

std::string LocalHhMm(int64_t utc) {
  const int64_t year = YearOf(utc);
  const bool summer = utc >= LastSundayOneUtc(year, 3) && utc < LastSundayOneUtc(year, 10);
  const int64_t local = utc + (summer ? 3 : 2) * kHour;
  const int64_t second = ((local % 86400) + 86400) % 86400;
  char text[8];
  snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(second / kHour),
           static_cast<int>(second % kHour / 60));
  return text;
}

struct Programme {
  int64_t start;
  int64_t stop;  // kNone: none
  std::string title;
};

// A stretch of the channel's time: a programme, or the time after one
// until the next start (the "-" row; title empty).
struct Stretch {
  int64_t start;
  int64_t end;
  std::string title;
};

std::vector<Stretch> Timeline(std::vector<Programme> programmes) {
  std::stable_sort(programmes.begin(), programmes.end(),
                   [](const Programme& a, const Programme& b) { return a.start < b.start; });
  std::vector<Programme> ordered;
  for (const Programme& p : programmes) {
    if (!ordered.empty() && ordered.back().start == p.start) continue;
    ordered.push_back(p);
    if (p.stop != kNone && p.stop <= p.start) ordered.back().stop = kNone;
  }
  std::vector<Stretch> out;
  for (size_t i = 0; i < ordered.size(); ++i) {
    const Programme& p = ordered[i];
    const int64_t next = i + 1 < ordered.size() ? ordered[i + 1].start : kNone;
    int64_t end;
    if (p.stop == kNone)
      end = next != kNone ? next : p.start + 30 * 60;
    else
      end = next != kNone ? std::min(p.stop, next) : p.stop;
    out.push_back({p.start, end, p.title});
    if (next == kNone || end < next) out.push_back({end, next != kNone ? next : kForEver, ""});
  }
  return out;
}

std::string RowOf(const Stretch& s) {
  return LocalHhMm(s.start) + " " + (s.title.empty() ? "-" : s.title) + "%b";
}

// The channel's rows and ProgressBar answer at `now`.
void Shown(const std::vector<Programme>& programmes, int64_t now, int count, std::string* rows,
           std::string* percent) {
  const std::vector<Stretch> timeline = Timeline(programmes);
  size_t current = timeline.size();
  for (size_t i = 0; i < timeline.size(); ++i)
    if (timeline[i].start <= now && now < timeline[i].end) current = i;
  std::vector<std::string> texts;
  *percent = "  0";
  if (current == timeline.size()) {
    texts.push_back(kNoRow);
    for (const Stretch& s : timeline) texts.push_back(RowOf(s));
  } else {
    const Stretch& s = timeline[current];
    if (!s.title.empty() && now > s.start) {
      char text[16];
      snprintf(text, sizeof text, "%3.0f",
               100.0 / (static_cast<double>(s.end - s.start) / static_cast<double>(now - s.start)));
      *percent = text;
    }
    for (size_t i = current; i < timeline.size(); ++i) texts.push_back(RowOf(timeline[i]));
  }
  rows->clear();
  int shown = 0;
  const std::string* previous = nullptr;
  for (const std::string& text : texts) {
    if (shown == count) break;
    if (previous && *previous == text) continue;
    *rows += text;
    previous = &text;
    ++shown;
  }
  for (; shown < count; ++shown) *rows += kNoRow;
}

// Appends the guide's form of `utc` in one of the zones to *out.
void AppendGuideTime(int64_t utc, unsigned zone, std::string* out) {
  static const char* const kZones[] = {"", " +0000", " +0200", " +0300"};
  static const int kOffsets[] = {0, 0, 2, 3};
  const int64_t t = utc + kOffsets[zone] * kHour;
  const time_t when = static_cast<time_t>(t);
  tm parts;
  gmtime_r(&when, &parts);
  char text[32];
  strftime(text, sizeof text, "%Y%m%d%H%M%S", &parts);
  out->append(text).append(kZones[zone]);
}

// The instants the guide is made around: 2026-10-25 01:00 UTC (04:00 goes
// back to 03:00), 2027-03-28 01:00 UTC (03:00 goes on to 04:00), and
// midnights of 2026-2027.
int64_t BaseInstant(Bytes* in) {
  switch (in->Next() % 4) {
    case 0: return DaysOfDate(2026, 10, 25) * 86400 + kHour;
    case 1: return DaysOfDate(2027, 3, 28) * 86400 + kHour;
    default: return DaysOfDate(2026, 6, 1) * 86400 - 2 * kHour + in->Next16() % 400 * 86400;
  }
}

int64_t g_now = 0;

uint64_t FuzzUtc(void*) { return platform::FileTimeOfUnixSeconds(g_now); }

platform::LocalDateTime FuzzLocal(void*) {
  platform::LocalDateTime local{};
  platform::UtcToLocalWallTime(g_now, &local);
  return local;
}

// The settings of `rows` rows a channel, read once for each count (their
// reading is the same on every run).
const ruutix::ListingSettings& SettingsOf(ruutix::Listing* listing, int rows) {
  static ruutix::ListingSettings settings[4];
  static bool read[4] = {};
  if (!read[rows - 1]) {
    const char count[2] = {static_cast<char>('0' + rows), 0};
    settings[rows - 1] =
        ruutix::ReadListingSettings(count, "e", "e", "", kLayout, &listing->records.tags);
    read[rows - 1] = true;
  }
  return settings[rows - 1];
}

ruutix::Listing* NewListing() {
  ruutix::ChannelMap map;
  if (!map.Read(kMap, sizeof kMap - 1)) __builtin_trap();
  ruutix::Listing* listing = test_support::MakeListing("127.0.0.1:9").release();
  listing->clock = {&FuzzUtc, &FuzzLocal, nullptr};
  listing->UseGuide("memory", map, true);
  return listing;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The library's local times by the same rules, whatever the machine's zone.
  setenv("TZ", "EET-2EEST,M3.5.0/3,M10.5.0/4", 1);
  tzset();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ruutix::Listing* listing = NewListing();
  Bytes in(data, size);

  const int64_t base = BaseInstant(&in);
  const int row_count = static_cast<int>(in.Next() % 4) + 1;
  const int64_t refresh_at = base + (static_cast<int64_t>(in.Next16() % 720) - 360) * 60 +
                             in.Next() % 60;
  const unsigned later = in.Next();
  const int64_t now = later % 4 == 0 ? refresh_at : refresh_at + in.Next16() % (3 * kHour);

  // Made in buffers kept from run to run (each run's allocations cost).
  static std::vector<Programme> programmes[kChannelCount];
  static std::string guide;
  guide.assign("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n");
  bool any = false;
  for (int c = 0; c < kChannelCount; ++c) {
    programmes[c].clear();
    // An undeclared channel's programmes are matched by their id.
    if (in.Next() % 8 != 0)
      guide.append("<channel id=\"").append(kChannels[c].id).append("\"><display-name>")
          .append(kChannels[c].name).append("</display-name></channel>\n");
    const unsigned count = in.Next() % 7;
    for (unsigned i = 0; i < count; ++i) {
      const unsigned how = in.Next();
      Programme p;
      if (i > 0 && how % 8 == 0) {
        p.start = programmes[c].back().start;  // an equal start
      } else {
        p.start = base + (static_cast<int64_t>(in.Next16() % 144) - 72) * 5 * 60;
        if (how & 8) p.start += in.Next() % 60;
      }
      const unsigned stop = in.Next();
      switch (stop % 6) {
        case 0: p.stop = kNone; break;
        case 1: p.stop = p.start; break;
        case 2: p.stop = p.start - (stop / 6 % 4 + 1) * 60; break;
        default: p.stop = p.start + (stop / 6 % 24 + 1) * 5 * 60 + (how & 16 ? stop % 60 : 0);
      }
      const char title[] = {'P', static_cast<char>('0' + c), static_cast<char>('0' + i), 0};
      p.title = title;
      guide.append("<programme start=\"");
      AppendGuideTime(p.start, how >> 5 & 3, &guide);
      guide.append("\"");
      if (p.stop != kNone) {
        guide.append(" stop=\"");
        AppendGuideTime(p.stop, how >> 6 & 3, &guide);
        guide.append("\"");
      }
      guide.append(" channel=\"").append(kChannels[c].id).append("\"><title>").append(p.title)
          .append("</title></programme>\n");
      programmes[c].push_back(p);
      any = true;
    }
  }
  guide.append("</tv>\n");

  // The refresh at `refresh_at`, from nothing held.
  g_now = refresh_at;
  listing->settings = SettingsOf(listing, row_count);
  for (int p = 0; p < ruutix::kSlotCount; ++p) {
    listing->records.record[p].clear();
    listing->records.row_spans[p].clear();
  }
  const bool ok = listing->guide->RefreshFrom(
      std::make_unique<test_support::MemorySource>(std::string_view(guide), 4096),
      listing->settings, &listing->records, listing->clock);
  // It fails only when no channel has a programme.
  if (ok != any) __builtin_trap();
  if (!ok) return 0;

  // Shown at `now`.
  g_now = now;
  listing->format.ForgetLastMinute();
  const char* text = listing->format.FormatIfDue(listing->settings, &listing->records,
                                                 listing->clock.LocalNow(), now,
                                                 &listing->output_file);
  std::string want, want_bars, bars;
  for (int c = 0; c < kChannelCount; ++c) {
    std::string rows, percent;
    Shown(programmes[c], now, row_count, &rows, &percent);
    if (c > 0) want += "%b#%b";
    want += rows;
    want_bars += percent + "|";
    bars += std::string(listing->Progress(kChannels[c].tag)) + "|";
  }
  if (want != text || want_bars != bars) {
    fprintf(stderr, "guide read at %lld, shown at %lld:\n%s\nrules   %s %s\nlibrary %s %s\n",
            static_cast<long long>(refresh_at), static_cast<long long>(now), guide.c_str(),
            want.c_str(), want_bars.c_str(), text, bars.c_str());
    __builtin_trap();
  }
  return 0;
}
