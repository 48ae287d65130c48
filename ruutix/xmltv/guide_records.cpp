#include "ruutix/xmltv/guide_records.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "civil/civil_date.h"
#include "ruutix/listing/capacities.h"
#include "ruutix/listing/guide_ampersand.h"
#include "ruutix/listing/record_format.h"

namespace ruutix {

// The escape ends at the "n", which is no hex digit, so \xF6 stays one Windows-1252 byte like
// those of the titles.
const char kUntitled[] = "(nimet\xF6n)";

namespace {

const int kDayStartMinute = 5 * 60;
// The room a guide record has: that of a site record's two days.
const size_t kGuideRecordBytes = 2 * kRecordPartBytes;
const int64_t kDefaultLengthSeconds = 30 * 60;
const char kEndTitle[] = "-";

int64_t AsUtc(int year, int month, int day, int hour, int minute, int second) {
  return civil::DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

// The text a guide's title or link takes in a record: '&' as
// kGuideAmpersand; in a title, "%b" and "%l" with a no-break space after
// the "%", so the host shows them as text.
std::string RecordText(const std::string& text, bool title, size_t capacity) {
  std::string out;
  for (size_t i = 0; i < text.size() && out.size() < capacity - 1; ++i) {
    char c = text[i];
    if (title && c == '%' && i + 1 < text.size() && (text[i + 1] == 'b' || text[i + 1] == 'l')) {
      if (out.size() + 3 > capacity - 1) break;
      out += '%';
      out += '\xA0';
    } else {
      out += EncodeGuideAmpersand(c);
    }
  }
  return out;
}

// One row to be: a programme, or the "-" row at the end of one.
struct Entry {
  GuideRowSpan span;
  const GuideProgramme* programme;  // null for a "-" row
};

// A channel's entries in time order, from its first programme to the row
// after its last (or to the next start beyond the reader's window).
void ChannelEntries(const GuideChannel& channel, std::vector<Entry>* entries) {
  // Start order; of equal starts the first in the guide.
  std::vector<const GuideProgramme*> kept;
  kept.reserve(channel.programmes.size());
  for (const GuideProgramme& p : channel.programmes) kept.push_back(&p);
  std::stable_sort(kept.begin(), kept.end(), [](const GuideProgramme* a, const GuideProgramme* b) {
    return a->start < b->start;
  });
  kept.erase(std::unique(kept.begin(), kept.end(),
                         [](const GuideProgramme* a, const GuideProgramme* b) {
                           return a->start == b->start;
                         }),
             kept.end());
  // Past the window only its first programme is known to follow at once.
  while (!kept.empty() && kept.back()->start > channel.first_start_after) kept.pop_back();
  entries->clear();
  entries->reserve(2 * kept.size() + 1);
  for (size_t i = 0; i < kept.size(); ++i) {
    const GuideProgramme& p = *kept[i];
    const bool has_next = i + 1 < kept.size();
    const int64_t next = has_next ? kept[i + 1]->start : 0;
    const bool has_stop = p.stop != kNoStop && p.stop > p.start;
    int64_t end = has_stop ? p.stop : has_next ? next : p.start + kDefaultLengthSeconds;
    if (has_next && next < end) end = next;
    entries->push_back({{p.start, end, true}, &p});
    if (has_next && end < next) entries->push_back({{end, next, false}, nullptr});
  }
  // The guide's last programme: "-" from its end on. (A programme past the
  // window that others follow ends the entries without it; refreshes come
  // long before its time.)
  if (!kept.empty() && kept.back()->start == channel.last_start) {
    const int64_t end = entries->back().span.end;
    entries->push_back({{end, kLatestInstant, false}, nullptr});
  }
}

}  // namespace

int64_t TvDayOf(const platform::LocalDateTime& now) {
  int64_t days = civil::DaysFromCivil(now.year, now.month, now.day);
  // 04:59 still belongs to the day before, 05:00 to the day itself.
  return now.hour * 60 + now.minute < kDayStartMinute ? days - 1 : days;
}

int64_t UtcOfLocal(int year, int month, int day, int hour, int minute, UtcToLocalFn to_local) {
  const int64_t wall = AsUtc(year, month, day, hour, minute, 0);
  // Takes the wall time as UTC, then corrects it by the offset found there. With local time two
  // hours ahead, 05:00 shows as 07:00, so the guess becomes 03:00, which shows as 05:00 and
  // settles. A wall time that a clock change skips never settles, hence the fixed number of
  // rounds.
  int64_t guess = wall;
  for (int i = 0; i < 3; ++i) {
    platform::LocalDateTime l;
    if (!to_local(guess, &l)) return guess;
    int64_t offset = AsUtc(l.year, l.month, l.day, l.hour, l.minute, l.second) - guess;
    int64_t next = wall - offset;
    if (next == guess) break;
    guess = next;
  }
  return guess;
}

void KeepWindow(int64_t tv_day, UtcToLocalFn to_local, int64_t* from, int64_t* until) {
  // For a TV day on the 5th this spans midnight of the 4th to midnight of the 8th. The extra day
  // in front supplies the programme on air at the first 05:00.
  civil::Date first = civil::CivilFromDays(tv_day - 1);
  civil::Date last = civil::CivilFromDays(tv_day + 3);
  *from = UtcOfLocal(first.year, first.month, first.day, 0, 0, to_local);
  *until = UtcOfLocal(last.year, last.month, last.day, 0, 0, to_local);
}

void GuideWindow(int64_t now, int64_t* from, int64_t* until) {
  *from = now - 2 * 86400;
  *until = now + 3 * 86400;
}

bool GuideRecords::Build(const GuideChannel* channel, int64_t now, const ListingSettings& settings,
                         UtcToLocalFn to_local, std::string* record,
                         std::vector<GuideRowSpan>* spans, int64_t* refresh_by) {
  row_template_.Use(settings.row_template);
  char sentinel[kRowTextBytes];
  row_template_.Fill({"", kSentinelTitle, "%l"}, sentinel, scratch_);
  platform::LocalDateTime today{};
  to_local(now, &today);
  char day_key[16];
  snprintf(day_key, sizeof day_key, "%02d%02d%02d", today.year % 100, today.month, today.day);

  const size_t opening =
      strlen(day_key) + kRowMarkLength + strlen(kBeforeTimeText) + strlen(sentinel) + kRowMarkLength;
  const size_t closing = kRowTimeLength + strlen(sentinel) + kRowMarkLength;
  const HeldRows held = CollectRows(channel, now, to_local, opening, closing, refresh_by);
  AssembleRecord(day_key, sentinel, held, record, spans);
  return !held.rows.empty();
}

GuideRecords::HeldRows GuideRecords::CollectRows(const GuideChannel* channel, int64_t now,
                                                 UtcToLocalFn to_local, size_t opening,
                                                 size_t closing, int64_t* refresh_by) {
  std::vector<Entry> entries;
  if (channel) ChannelEntries(*channel, &entries);
  // The rows from the one on air now on: those that have not ended.
  size_t first = 0;
  while (first < entries.size() && entries[first].span.end <= now) ++first;

  HeldRows held;
  held.from = first < entries.size() ? entries[first].span.start : kLatestInstant;
  size_t used = opening;
  for (size_t i = first; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    platform::LocalDateTime local;
    if (!to_local(e.span.start, &local)) break;  // beyond what the system converts
    char time[8], key[8];
    snprintf(time, sizeof time, "%02d:%02d", local.hour, local.minute);
    snprintf(key, sizeof key, "%02d%02d", local.hour, local.minute);
    if (e.programme) {
      const GuideProgramme& p = *e.programme;
      std::string title =
          RecordText(p.title.empty() ? std::string(kUntitled) : p.title, true, kTitleTextBytes);
      const std::string& url = !p.url.empty() ? p.url : channel->url;
      std::string link = "%l" + RecordText(url, false, kLinkTextBytes - 2);
      row_template_.Fill({time, title.c_str(), link.c_str()}, row_, scratch_);
    } else {
      row_template_.Fill({time, kEndTitle, "%l"}, row_, scratch_);
    }
    const size_t length = kRowTimeLength + strlen(row_) + kRowMarkLength;
    if (used + length + closing > kGuideRecordBytes - 1) {
      // Full: the next refresh comes before the last row held ends.
      const int64_t last_start = held.rows.empty() ? kEarliestInstant : held.rows.back().span.start;
      const int64_t by = std::max(last_start, now + 60);
      if (by < *refresh_by) *refresh_by = by;
      break;
    }
    used += length;
    held.rows.push_back({key, row_, e.span});
  }
  return held;
}

void GuideRecords::AssembleRecord(const char* day_key, const char* sentinel, const HeldRows& held,
                                  std::string* record, std::vector<GuideRowSpan>* spans) {
  record->clear();
  spans->clear();
  *record += day_key;
  *record += kRowMark;
  *record += kBeforeTimeText;
  *record += sentinel;
  *record += kRowMark;
  spans->push_back({kEarliestInstant, held.from, false});
  for (const HeldRow& row : held.rows) {
    *record += row.key;
    *record += row.text;
    *record += kRowMark;
    spans->push_back(row.span);
  }
  *record += kAfterTimeText;
  *record += sentinel;
  *record += kRowMark;
  const int64_t held_until = held.rows.empty() ? held.from : held.rows.back().span.end;
  spans->push_back({held_until, kLatestInstant, false});
}

}  // namespace ruutix
