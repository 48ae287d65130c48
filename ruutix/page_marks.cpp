// The marks of a whole listing page: cell openings, the next-day value and
// the date of the current day.
#include <string.h>

#include "platform/clock.h"
#include "ruutix/scrape.h"
#include "ruutix/text_ops.h"

namespace ruutix {

const char kCellMarker[] = "<aloitussolu>";

namespace {

const size_t kMarkerLength = sizeof kCellMarker - 1;
const char kOpeningStart[] = "<td class=\"";
const size_t kOpeningStartLength = sizeof kOpeningStart - 1;
// What may follow kOpeningStart in the four openings, in pass order.
const char* const kOpeningEnds[] = {"first\">", "firstlast\">", "\">", "last\">"};

// Length of the cell opening at `at`, or 0 when `at` begins none.
size_t OpeningLengthAt(const char* at) {
  const char* rest = at + kOpeningStartLength;
  for (const char* end : kOpeningEnds) {
    size_t n = strlen(end);
    if (strncmp(rest, end, n) == 0) return kOpeningStartLength + n;
  }
  return 0;
}

}  // namespace

void MarkCells(char* text, MarkedPage* page) {
  // Markers the page held already, by their place in the unchanged text.
  std::vector<size_t>& markers = page->markers;
  markers.clear();
  for (const char* m = strstr(text, kCellMarker); m; m = strstr(m + kMarkerLength, kCellMarker))
    markers.push_back(static_cast<size_t>(m - text));
  size_t old_count = markers.size();
  size_t next_old = 0;
  size_t removed = 0;  // bytes dropped so far: old positions move back by this

  // The new ones are appended after the old, then both are merged by place.
  char* w = text;
  const char* r = text;
  const char* search = text;
  for (;;) {
    const char* found = strstr(search, kOpeningStart);
    size_t opening = found ? OpeningLengthAt(found) : 0;
    if (found && opening == 0) {
      search = found + 1;
      continue;
    }
    const char* keep_end = found ? found : r + strlen(r);
    // Old markers in [r, keep_end) keep their place minus what was dropped.
    while (next_old < old_count && text + markers[next_old] < keep_end)
      markers[next_old++] -= removed;
    size_t keep = static_cast<size_t>(keep_end - r);
    memmove(w, r, keep);
    w += keep;
    if (!found) break;
    markers.push_back(static_cast<size_t>(w - text));
    memcpy(w, kCellMarker, kMarkerLength);
    w += kMarkerLength;
    removed += opening - kMarkerLength;
    r = found + opening;
    search = r;
  }
  *w = '\0';
  if (old_count > 0) {
    std::vector<size_t> merged;
    merged.reserve(markers.size());
    size_t a = 0, b = old_count;
    while (a < old_count || b < markers.size()) {
      if (b == markers.size() || (a < old_count && markers[a] < markers[b]))
        merged.push_back(markers[a++]);
      else
        merged.push_back(markers[b++]);
    }
    markers.swap(merged);
  }
  page->text = text;
  page->length = static_cast<size_t>(w - text);
}

bool FindDayValue(const char* text, char* out, size_t capacity) {
  out[0] = '\0';
  const char* current = strstr(text, "<li class=\"current");
  if (!current) return false;
  const char* key = strstr(current, "dy=");
  if (!key) return false;
  const char* value = key + 3;
  const char* quote = strchr(value, '"');
  if (!quote || quote == value) return false;
  SubText(value, 0, static_cast<long>(quote - value), out, capacity);
  return true;
}

void DayKey(const char* text, char* out) {
  const char* mark = strstr(text, ">Piilota menneet<");
  // DD.MM.YYYY ends two characters before the mark ("...02.03.2008\">").
  if (mark && mark - text >= 11) {
    const char* date = mark - 11;
    const char key[7] = {date[8], date[9], date[3], date[4], date[0], date[1], '\0'};
    memcpy(out, key, sizeof key);
    return;
  }
  platform::LocalDateTime now = platform::LocalNow();
  const int parts[3] = {now.year % 100, now.month, now.day};  // each [0, 99]
  for (int i = 0; i < 3; ++i) {
    out[2 * i] = static_cast<char>('0' + parts[i] / 10 % 10);
    out[2 * i + 1] = static_cast<char>('0' + parts[i] % 10);
  }
  out[6] = '\0';
}

}  // namespace ruutix
