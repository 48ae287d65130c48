// The scrape of one listing page pair: cell markers, the next-day value,
// the day key, the column of a channel across table rows, the programmes
// of a column and the records they make.
//
// Page texts are zero-terminated and live in buffers of known length.
#ifndef RUUTIX_SCRAPE_H
#define RUUTIX_SCRAPE_H

#include <stddef.h>

#include <vector>

namespace ruutix {

extern const char kCellMarker[];    // "<aloitussolu>"
extern const char kRowMarker[];     // "<rEt>"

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

// The next-day value: after "<li class=\"current", after "dy=", up to the
// next double quote, cut to capacity - 1. False when a mark is missing or
// the value is empty.
bool FindDayValue(const char* text, char* out, size_t capacity);

// The six-digit day key YYMMDD from the date of the ">Piilota menneet<"
// link (DD.MM.YYYY just before it), or from the local date without one or
// when that is not a real date.
// `out` holds at least 7 bytes.
void DayKey(const char* text, char* out);

// Trims a title in place: leading, then trailing spaces; then a final line
// feed, with the space before it when there is one.
void TrimTitle(char* title);

// g_buffers.RowText = RowTemplate with "[aika]", "[ohjelma]" and "[linkki]"
// replaced in that order. A row cut at the buffer's capacity ends in "%b".
void FillRow(const char* time, const char* title, const char* link);

// The cells of column `column` (1..5) across table rows, for a page with
// `channel_count` columns, into `cell` (cut to its capacity). Returns the
// length written.
size_t GatherColumn(const MarkedPage& page, int column, int channel_count, char* cell,
                    size_t capacity);

// Whether any of the page's `channel_count` columns holds at least one
// programme that makes a row. Uses CellText and OutputText as scratch.
bool PageHasProgramme(const MarkedPage& page, int channel_count);

// Rebuilds the records of every slot of page `page_index` (0..26) from the
// marked current-day and next-day texts: empty for unselected slots, day
// key, sentinels and programme rows for selected ones.
void ScrapePagePair(int page_index, const MarkedPage& current, const MarkedPage& next);

}  // namespace ruutix

#endif
