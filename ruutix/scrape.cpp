// A channel's column and programmes, and the records of a page's slots.
#include "ruutix/scrape.h"

#include <string.h>

#include "ruutix/channels.h"
#include "ruutix/state.h"
#include "ruutix/text_ops.h"

namespace ruutix {

const char kRowMarker[] = "<rEt>";

namespace {

const char kBeforeTime[] = "-999";
const char kAfterTime[] = "9999";
const char kNoTitle[] = "-";
const int kAllRows = 1 << 30;

// The place in `needle` to scan for: '=' or '<' are rarer in a listing
// page than letters, so fewer false starts are compared.
size_t AnchorOf(const char* needle) {
  if (const char* eq = strchr(needle, '=')) return static_cast<size_t>(eq - needle);
  if (const char* lt = strchr(needle, '<')) return static_cast<size_t>(lt - needle);
  return 0;
}

// First occurrence of `needle` that starts at or after `from` and ends by
// `end` (the text's length); -1 when none.
long FindNeedle(const char* text, long from, size_t end, const char* needle) {
  const size_t n = strlen(needle);
  if (from < 0 || static_cast<size_t>(from) + n > end) return -1;
  const size_t anchor = AnchorOf(needle);
  const char key = needle[anchor];
  const char* p = text + from + anchor;
  const char* last = text + end - (n - 1 - anchor);  // anchors of candidates that fit
  while (p < last) {
    p = static_cast<const char*>(memchr(p, key, static_cast<size_t>(last - p)));
    if (!p) return -1;
    const char* start = p - anchor;
    if (start[0] == needle[0] && start[n - 1] == needle[n - 1] && memcmp(start, needle, n) == 0)
      return static_cast<long>(start - text);
    ++p;
  }
  return -1;
}

// The searches for one needle through one cell text. The answer found last
// is kept: it stays the answer for any later start up to it, so a run of
// blocks that share one far "</div>" (or lack a link) searches each stretch
// of the text once, not once per block.
class NeedleFinder {
 public:
  NeedleFinder(const char* text, size_t length, const char* needle)
      : text_(text), length_(length), needle_(needle) {}

  // First occurrence at or after `from` that starts before `before`; -1
  // when none.
  long Find(long from, long before) {
    if (from < 0 || from >= before) return -1;
    if (!(searched_ && from >= searched_from_ && (found_ < 0 || found_ >= from))) {
      searched_ = true;
      searched_from_ = from;
      found_ = FindNeedle(text_, from, length_, needle_);
    }
    return found_ >= 0 && found_ < before ? found_ : -1;
  }

 private:
  const char* text_;
  size_t length_;
  const char* needle_;
  bool searched_ = false;
  long searched_from_ = 0;
  long found_ = -1;  // first occurrence at or after searched_from_
};

// Up to `count` characters of text[from, length) into `out`, cut to its
// capacity (SubText without measuring the whole text).
void CopyPiece(const char* text, size_t length, size_t from, size_t count, char* out,
               size_t capacity) {
  size_t n = from < length ? length - from : 0;
  if (n > count) n = count;
  if (n > capacity - 1) n = capacity - 1;
  memcpy(out, text + from, n);
  out[n] = '\0';
}

// Appends to a fixed buffer, whole pieces only.
struct Appender {
  char* buffer;
  size_t capacity;
  size_t length;

  size_t Room() const { return capacity - 1 - length; }
  void Add(const char* text, size_t n) {
    if (n > Room()) n = Room();
    memcpy(buffer + length, text, n);
    length += n;
    buffer[length] = '\0';
  }
  void Add(const char* text) { Add(text, strlen(text)); }
};

// One row: time, row text, marker. Fits whole or is left out; returns
// whether it went in. `reserve` keeps room for what must follow.
bool AddRow(Appender* out, const char* time, const char* row, size_t reserve) {
  size_t time_length = strlen(time);
  size_t row_length = strlen(row);
  size_t marker_length = sizeof kRowMarker - 1;
  if (time_length + row_length + marker_length + reserve > out->Room()) return false;
  out->Add(time, time_length);
  out->Add(row, row_length);
  out->Add(kRowMarker, marker_length);
  return true;
}

// Programmes of one cell text, each appended as a row, at most `max_rows`
// of them; returns how many. The search position carries from one
// programme block to the next.
int ExtractProgrammes(const char* cell, size_t length, const char* link_prefix, Appender* out,
                      size_t reserve, int max_rows) {
  const long end = static_cast<long>(length);
  NeedleFinder blocks(cell, length, "class=\"program");
  NeedleFinder block_ends(cell, length, "</div>");
  NeedleFinder links(cell, length, "<a href=\"");
  NeedleFinder times(cell, length, "class=\"time\">");
  NeedleFinder titles(cell, length, "class=\"title\">");
  int rows = 0;
  long p = 0;
  while (rows < max_rows) {
    long b = blocks.Find(p, end);
    if (b < 0) break;
    long e = block_ends.Find(b, end);
    // Without a block end neither time nor title can lie before it.
    if (e < 0) break;

    char* link = g_buffers.LinkText;
    size_t link_length = CopyText(link, kLinkTextBytes, link_prefix);
    long h = links.Find(b, e);
    if (h >= 0) {
      long address = h + 9;
      const char* quote = static_cast<const char*>(
          memchr(cell + address, '"', length - static_cast<size_t>(address)));
      // No closing quote at all: nothing after it can be a title either.
      p = quote ? static_cast<long>(quote - cell) : end;
      if (quote && p > address)
        CopyPiece(cell, length, static_cast<size_t>(address), static_cast<size_t>(p - address),
                  link + link_length, kLinkTextBytes - link_length);
    }

    long o = times.Find(b, e);
    if (o < 0) break;
    char* time = g_buffers.TimeText;
    CopyPiece(cell, length, static_cast<size_t>(o + 13), 5, time, kTimeTextBytes);
    for (char* c = time; *c; ++c)
      if (*c == '.') *c = ':';
    // The row time is four characters whatever the page wrote, since the
    // row's text is read from the fifth on: cut, or filled with blanks.
    char* key = g_buffers.TimeKey;
    size_t k = 0;
    for (const char* c = time; *c && k < 4; ++c)
      if (*c != ':') key[k++] = *c;
    while (k < 4) key[k++] = ' ';
    key[k] = '\0';

    long t = titles.Find(p, e);
    if (t < 0) break;
    long title_start = t + 14;
    const char* close = static_cast<const char*>(
        memchr(cell + title_start, '<', static_cast<size_t>(e - title_start)));
    if (!close || close == cell + title_start) break;
    p = static_cast<long>(close - cell);
    CopyPiece(cell, length, static_cast<size_t>(title_start), static_cast<size_t>(p - title_start),
              g_buffers.TitleText, kTitleTextBytes);
    TrimTitle(g_buffers.TitleText);

    FillRow(time, g_buffers.TitleText, link);
    if (!AddRow(out, key, g_buffers.RowText, reserve)) break;
    ++rows;
  }
  return rows;
}

}  // namespace

void TrimTitle(char* title) {
  size_t start = 0;
  while (title[start] == ' ') ++start;
  size_t length = strlen(title + start);
  memmove(title, title + start, length + 1);
  while (length > 0 && title[length - 1] == ' ') title[--length] = '\0';
  if (length > 0 && title[length - 1] == '\n') {
    title[--length] = '\0';
    if (length > 0 && title[length - 1] == ' ') title[--length] = '\0';
  }
}

void FillRow(const char* time, const char* title, const char* link) {
  char* row = g_buffers.RowText;
  CopyText(row, kRowTextBytes, g_buffers.RowTemplate);
  bool whole = ReplaceAll(row, kRowTextBytes, "[aika]", time);
  whole = ReplaceAll(row, kRowTextBytes, "[ohjelma]", title) && whole;
  whole = ReplaceAll(row, kRowTextBytes, "[linkki]", link) && whole;
  // A row cut at its capacity still ends in the template's line break, so
  // the rows shown after it do not run on in the same line.
  size_t length = strlen(row);
  if (!whole && length >= 2) memcpy(row + length - 2, "%b", 2);
}

size_t GatherColumn(const MarkedPage& page, int column, int channel_count, char* cell,
                    size_t capacity) {
  Appender out{cell, capacity, 0};
  cell[0] = '\0';
  const std::vector<size_t>& markers = page.markers;
  size_t i = static_cast<size_t>(column - 1);
  size_t step = channel_count > 0 ? static_cast<size_t>(channel_count) : 1;
  while (i < markers.size() && out.Room() > 0) {
    size_t from = markers[i];
    size_t to;
    if (i + 1 < markers.size()) {
      to = markers[i + 1];
    } else {
      const char* table_end = strstr(page.text + from, "</table>");
      if (!table_end) break;
      to = static_cast<size_t>(table_end - page.text);
    }
    out.Add(page.text + from, to - from);
    // The marker that ends this cell counts as the first of the next N.
    i += step;
  }
  return out.length;
}

bool PageHasProgramme(const MarkedPage& page, int channel_count) {
  for (int column = 1; column <= channel_count; ++column) {
    size_t cell_length =
        GatherColumn(page, column, channel_count, g_buffers.CellText, kCellTextBytes);
    Appender scratch{g_buffers.OutputText, kOutputTextBytes, 0};
    if (ExtractProgrammes(g_buffers.CellText, cell_length, "", &scratch, 0, 1) > 0) return true;
  }
  return false;
}

void ScrapePagePair(int page_index, const MarkedPage& current, const MarkedPage& next) {
  int first = 1;
  for (int i = 0; i < page_index; ++i) first += kPageChannelCounts[i];
  const int count = kPageChannelCounts[page_index];
  for (int column = 1; column <= count; ++column) g_slots.Record[first + column - 1].clear();

  char link_prefix[kLinkTextBytes];
  CopyText(link_prefix, sizeof link_prefix, "%l");
  CopyText(link_prefix + 2, sizeof link_prefix - 2, g_site_host);
  FillRow("", kNoTitle, link_prefix);
  char sentinel[kRowTextBytes];
  CopyText(sentinel, sizeof sentinel, g_buffers.RowText);
  // Room every channel text keeps for its closing rows: the after-sentinel
  // row (pass 2) or the marker that ends the last row.
  const size_t closing = 4 + strlen(sentinel) + (sizeof kRowMarker - 1);

  char day_key[8];
  DayKey(current.text, day_key);

  for (int pass = 1; pass <= 2; ++pass) {
    const MarkedPage& page = pass == 1 ? current : next;
    for (int column = 1; column <= count; ++column) {
      int position = first + column - 1;
      if (g_buffers.Selected[position] != '1') continue;
      size_t cell_length = GatherColumn(page, column, count, g_buffers.CellText, kCellTextBytes);
      Appender out{g_buffers.OutputText, kOutputTextBytes, 0};
      g_buffers.OutputText[0] = '\0';
      if (pass == 1) {
        out.Add(day_key);
        out.Add(kRowMarker);
        AddRow(&out, kBeforeTime, sentinel, 0);
      }
      ExtractProgrammes(g_buffers.CellText, cell_length, link_prefix, &out,
                        pass == 2 ? closing : 0, kAllRows);
      if (pass == 2) AddRow(&out, kAfterTime, sentinel, 0);
      g_slots.Record[position].append(out.buffer, out.length);
    }
  }
}

}  // namespace ruutix
