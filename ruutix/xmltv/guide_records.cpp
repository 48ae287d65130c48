#include "ruutix/xmltv/guide_records.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "civil/civil_date.h"
#include "ruutix/listing/record_format.h"
#include "ruutix/listing/capacities.h"

namespace ruutix {

const char kUntitled[] = "(nimet\xF6n)";

namespace {

const int kDayStartMinute = 5 * 60;
const int64_t kDefaultLengthSeconds = 30 * 60;
const char kEndTitle[] = "-";

int64_t AsUtc(int year, int month, int day, int hour, int minute, int second) {
  return civil::DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

// A programme's shown time: local start to the minute.
struct LocalStart {
  platform::LocalDateTime local;
  int64_t tv_day;
};

bool LocalOf(int64_t utc, UtcToLocalFn to_local, LocalStart* out) {
  if (!to_local(utc, &out->local)) return false;
  out->tv_day = TvDayOf(out->local);
  return true;
}

// The text a guide's title or link takes in a record: '&' as
// kGuideAmpersand; in a title, "%b" and "%l" with a no-break space after
// the "%", so the host shows them as text.
std::string RecordText(const std::string& text, bool title, size_t capacity) {
  std::string out;
  for (size_t i = 0; i < text.size() && out.size() < capacity - 1; ++i) {
    char c = text[i];
    if (c == '&') {
      out += kGuideAmpersand;
    } else if (title && c == '%' && i + 1 < text.size() && (text[i + 1] == 'b' || text[i + 1] == 'l')) {
      if (out.size() + 3 > capacity - 1) break;
      out += '%';
      out += '\xA0';
    } else {
      out += c;
    }
  }
  return out;
}

struct Row {
  char key[8];
  char time[8];
  std::string title;
  std::string link;
  bool programme = true;  // false: the row "-" after the guide's last
};

}  // namespace

int64_t TvDayOf(const platform::LocalDateTime& now) {
  int64_t days = civil::DaysFromCivil(now.year, now.month, now.day);
  return now.hour * 60 + now.minute < kDayStartMinute ? days - 1 : days;
}

int64_t UtcOfLocal(int year, int month, int day, int hour, int minute, UtcToLocalFn to_local) {
  const int64_t wall = AsUtc(year, month, day, hour, minute, 0);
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
  civil::Date first = civil::CivilFromDays(tv_day - 1);
  civil::Date last = civil::CivilFromDays(tv_day + 3);
  *from = UtcOfLocal(first.year, first.month, first.day, 0, 0, to_local);
  *until = UtcOfLocal(last.year, last.month, last.day, 0, 0, to_local);
}

bool GuideRecords::Build(const GuideChannel* channel, int64_t tv_day,
                         const ListingSettings& settings, UtcToLocalFn to_local,
                         std::string* record) {
  row_template_.Use(settings.row_template);
  std::vector<Row> days[2];
  if (channel) {
    // Start order; of equal starts the first in the guide.
    std::vector<const GuideProgramme*> kept;
    kept.reserve(channel->programmes.size());
    for (const GuideProgramme& p : channel->programmes) kept.push_back(&p);
    std::stable_sort(kept.begin(), kept.end(), [](const GuideProgramme* a, const GuideProgramme* b) {
      return a->start < b->start;
    });
    kept.erase(std::unique(kept.begin(), kept.end(),
                           [](const GuideProgramme* a, const GuideProgramme* b) {
                             return a->start == b->start;
                           }),
               kept.end());
    int64_t day_start[2];
    for (int d = 0; d < 2; ++d) {
      civil::Date date = civil::CivilFromDays(tv_day + d);
      day_start[d] = UtcOfLocal(date.year, date.month, date.day, 5, 0, to_local);
    }
    for (size_t i = 0; i < kept.size(); ++i) {
      const GuideProgramme& p = *kept[i];
      bool has_stop = p.stop != kNoStop && p.stop > p.start;
      int64_t stop = has_stop ? p.stop : (i + 1 < kept.size() ? kept[i + 1]->start : kNoStop);
      int64_t ends = stop != kNoStop ? stop : p.start + kDefaultLengthSeconds;
      LocalStart start;
      if (!LocalOf(p.start, to_local, &start)) continue;
      for (int d = 0; d < 2; ++d) {
        if (start.tv_day != tv_day + d && !(p.start < day_start[d] && day_start[d] < ends))
          continue;
        Row row;
        snprintf(row.time, sizeof row.time, "%02d:%02d", start.local.hour, start.local.minute);
        snprintf(row.key, sizeof row.key, "%02d%02d", start.local.hour, start.local.minute);
        row.title = RecordText(p.title.empty() ? std::string(kUntitled) : p.title, true,
                               kTitleTextBytes);
        const std::string& url = !p.url.empty() ? p.url : channel->url;
        row.link = "%l" + RecordText(url, false, kLinkTextBytes - 2);
        days[d].push_back(row);
      }
    }
    if (!kept.empty()) {
      const GuideProgramme& last = *kept.back();
      LocalStart end;
      if (last.stop != kNoStop && last.stop > last.start && channel->has_start &&
          channel->last_start == last.start && LocalOf(last.stop, to_local, &end) &&
          end.tv_day >= tv_day && end.tv_day <= tv_day + 1) {
        Row row;
        snprintf(row.time, sizeof row.time, "%02d:%02d", end.local.hour, end.local.minute);
        snprintf(row.key, sizeof row.key, "%02d%02d", end.local.hour, end.local.minute);
        row.title = kEndTitle;
        row.link = "%l";
        row.programme = false;
        days[end.tv_day - tv_day].push_back(row);
      }
    }
  }

  char sentinel[kRowTextBytes];
  row_template_.Fill({"", kSentinelTitle, "%l"}, sentinel, scratch_);
  const size_t sentinel_length = strlen(sentinel);
  const size_t closing = kRowTimeLength + sentinel_length + kRowMarkLength;
  civil::Date date = civil::CivilFromDays(tv_day);
  char day_key[16];
  snprintf(day_key, sizeof day_key, "%02d%02d%02d", static_cast<int>(date.year % 100), date.month,
           date.day);

  record->clear();
  bool any = false;
  for (int d = 0; d < 2; ++d) {
    // Each day's part has the room a scraped page's part has.
    std::string part;
    if (d == 0) {
      part = day_key;
      part += kRowMark;
      part += kBeforeTimeText;
      part += sentinel;
      part += kRowMark;
    }
    const size_t reserve = d == 1 ? closing : 0;
    for (const Row& row : days[d]) {
      row_template_.Fill({row.time, row.title.c_str(), row.link.c_str()}, row_, scratch_);
      size_t length = kRowTimeLength + strlen(row_) + kRowMarkLength;
      if (part.size() + length + reserve > kRecordPartBytes - 1) break;
      part += row.key;
      part += row_;
      part += kRowMark;
      any = any || row.programme;
    }
    if (d == 1) {
      part += kAfterTimeText;
      part += sentinel;
      part += kRowMark;
    }
    *record += part;
  }
  return any;
}

}  // namespace ruutix
