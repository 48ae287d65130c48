// The marks of a whole listing page: cell openings, the next-day value and
// the date of the current day.
//
// Page texts are zero-terminated and live in buffers of known length.
#pragma once

#include <stddef.h>

#include <vector>

#include "platform/clock.h"

namespace ruutix {

// What each cell opening becomes.
extern const char kCellMarker[];  // "<aloitussolu>"

// A page text after MarkCells, with the positions of all its cell markers.
struct MarkedPage {
  const char* text = nullptr;
  size_t length = 0;
  std::vector<size_t> markers;
};

// Replaces, in place, every "<td class=\"first\">", "<td class=\"firstlast\">",
// "<td class=\"\">" and "<td class=\"last\">" with the cell marker: the
// result of the four ReplaceAll passes in that order, in one pass (none of
// the four can overlap another or the marker, and the marker is never
// longer, so no pass can make or break an occurrence of another). Fills
// `page` with the text and the positions of every marker, old and new.
void MarkCells(char* text, MarkedPage* page);

// Whether a page's text of `length` bytes (zero-terminated) was cut short: it holds a cell
// opening (any of the four above) with no "</html>", in any letter case,
// after the last of them; or, when nothing but the peer's close ended it
// (`end_given` false), it holds no "</html>" at all, whatever it holds
// (cut before its first cell, say). A listing page always ends with its
// "</html>", so such a text lost its end on the way. A text whose end was
// given and that holds no cell is never cut.
bool IsCutShort(const char* text, size_t length, bool end_given = true);

// The next-day value: after "<li class=\"current", after "dy=", up to the
// next double quote, cut to capacity - 1. False when a mark is missing, the
// value is empty or longer than capacity - 1, or holds a byte that is not
// URL-safe.
bool FindDayValue(const char* text, char* out, size_t capacity);

// The six-digit day key YYMMDD from the date of the ">Piilota menneet<"
// link (DD.MM.YYYY just before it), or from `clock`'s date without
// one or when that is not a real date. `out` holds at least 7 bytes.
void DayKey(const char* text, const platform::Clock& clock, char* out);

}  // namespace ruutix
