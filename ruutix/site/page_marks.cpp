#include "ruutix/site/page_marks.h"

#include <string.h>

#include "civil/civil_date.h"
#include "ruutix/text/ascii_case.h"
#include "ruutix/text/bounded_text.h"
#include "ruutix/text/byte_scan.h"
#include "ruutix/text/decimal_digits.h"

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

// Characters a next-day value may hold: it goes into the request line as
// it is, so a blank, CR or LF would split the request.
bool IsUrlSafe(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         (c != '\0' && strchr("-._~%+:,", c) != nullptr);
}

// Whether `date` (ten characters) is DD.MM.YYYY naming a real day.
bool IsDottedDate(const char* date) {
  if (date[2] != '.' || date[5] != '.') return false;
  long day = ReadFixedDigits(date, 2), month = ReadFixedDigits(date + 3, 2),
       year = ReadFixedDigits(date + 6, 4);
  return day >= 0 && month >= 0 && year >= 0 &&
         civil::IsValidDate(static_cast<int32_t>(year), static_cast<int>(month),
                            static_cast<int>(day));
}

const char kPageClose[] = "</html>";
const size_t kPageCloseLength = sizeof kPageClose - 1;

// Whether the bytes [at, at + 7) are "</html>" in any letter case.
bool IsPageCloseAt(const char* at) { return StartsWithNoCase(at, kPageClose); }

// Where the last "</html>" of [text, text + length) starts; null without one.
const char* LastPageClose(const char* text, size_t length) {
  if (length < kPageCloseLength) return nullptr;
  for (const char* at = text + length - kPageCloseLength;; --at) {
    if (*at == '<' && IsPageCloseAt(at)) return at;
    if (at == text) return nullptr;
  }
}

// Whether a cell opening starts anywhere in [from, end), where *end is the
// text's terminating zero.
bool HoldsCellOpening(const char* from, const char* end) {
  while (from < end) {
    const char* lt = static_cast<const char*>(memchr(from, '<', static_cast<size_t>(end - from)));
    if (!lt) return false;
    if (strncmp(lt, kOpeningStart, kOpeningStartLength) == 0 && OpeningLengthAt(lt) != 0)
      return true;
    from = lt + 1;
  }
  return false;
}

}  // namespace

bool IsCutShort(const char* text, size_t length, bool end_given) {
  // The page's close is near its end: the search back from there is short,
  // and only what follows it can hold a cell opening left unclosed.
  const char* close = LastPageClose(text, length);
  if (!close && !end_given) return true;
  const char* after = close ? close + kPageCloseLength : text;
  return HoldsCellOpening(after, text + length);
}

void MarkCells(char* text, MarkedPage* page) {
  // One scan over the '<' that may begin an opening or a marker. Text
  // before an opening is moved down over the bytes the shorter marker left
  // free; `kept` is where that text starts.
  std::vector<size_t>& markers = page->markers;
  markers.clear();
  const char* const end = text + strlen(text);
  char* w = text;
  const char* kept = text;
  const char* from = text;
  while (from < end) {
    const char* lt = FindByteBeforeEither(from, end, '<', 't', 'a');
    if (!lt) break;
    from = lt + 1;
    if (lt[1] == 't' && strncmp(lt, kOpeningStart, kOpeningStartLength) == 0) {
      size_t opening = OpeningLengthAt(lt);
      if (opening == 0) continue;
      size_t keep = static_cast<size_t>(lt - kept);
      memmove(w, kept, keep);
      w += keep;
      markers.push_back(static_cast<size_t>(w - text));
      memcpy(w, kCellMarker, kMarkerLength);
      w += kMarkerLength;
      kept = from = lt + opening;
    } else if (lt[1] == 'a' && lt[2] == 'l' && strncmp(lt, kCellMarker, kMarkerLength) == 0) {
      // A marker the page held already: it lands where its text is moved.
      markers.push_back(static_cast<size_t>(w - text) + static_cast<size_t>(lt - kept));
      from = lt + kMarkerLength;
    }
  }
  size_t keep = static_cast<size_t>(end - kept);
  memmove(w, kept, keep);
  w += keep;
  *w = '\0';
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
  // A cut value would ask for another day's page.
  if (static_cast<size_t>(quote - value) > capacity - 1) return false;
  for (const char* c = value; c < quote; ++c)
    if (!IsUrlSafe(*c)) return false;
  CopyBytes(out, capacity, value, static_cast<size_t>(quote - value));
  return true;
}

void DayKey(const char* text, const platform::Clock& clock, char* out) {
  const char* mark = strstr(text, ">Piilota menneet<");
  // DD.MM.YYYY ends two characters before the mark ("...02.03.2008\">").
  // A date that is no real day would place the records wrongly in time.
  if (mark && mark - text >= 11 && IsDottedDate(mark - 11)) {
    const char* date = mark - 11;
    const char key[7] = {date[8], date[9], date[3], date[4], date[0], date[1], '\0'};
    memcpy(out, key, sizeof key);
    return;
  }
  platform::LocalDateTime now = clock.LocalNow();
  const int parts[3] = {now.year % 100, now.month, now.day};  // each [0, 99]
  for (int i = 0; i < 3; ++i) {
    out[2 * i] = static_cast<char>('0' + parts[i] / 10 % 10);
    out[2 * i + 1] = static_cast<char>('0' + parts[i] % 10);
  }
  out[6] = '\0';
}

}  // namespace ruutix
