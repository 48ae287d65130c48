#include "ruutix/site/scrape.h"

#include <string.h>

#include <vector>

#include "ruutix/listing/channels.h"
#include "ruutix/listing/record_format.h"
#include "ruutix/site/needle_finder.h"
#include "ruutix/text/bounded_text.h"

namespace ruutix {

namespace {

const int kAllRows = 1 << 30;
// The site's programme times, "20.30": five characters.
const size_t kSiteTimeLength = 5;

// One row: time, row text, mark. Fits whole or is left out; returns
// whether it went in. `reserve` keeps room for what must follow.
bool AddRow(TextBuilder* out, const char* time, const char* row, size_t reserve) {
  size_t time_length = strlen(time);
  size_t row_length = strlen(row);
  if (time_length + row_length + kRowMarkLength + reserve > out->Room()) return false;
  out->Append({time, time_length});
  out->Append({row, row_length});
  out->Append({kRowMark, kRowMarkLength});
  return true;
}

// Trims a title in place: leading, then trailing spaces; then a final line
// feed, with the space before it when there is one.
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

// The cells of column `column` (1..5) across table rows, for a page with
// `channel_count` columns, into `cell` (cut to its capacity). Returns the
// length written.
size_t GatherColumn(const MarkedPage& page, int column, int channel_count, char* cell,
                    size_t capacity) {
  TextBuilder out(cell, capacity);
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
    out.Append({page.text + from, to - from});
    // The marker that ends this cell counts as the first of the next N.
    i += step;
  }
  return out.length();
}

}  // namespace

PageScraper::PageScraper(const char* site_host) {
  size_t length = CopyText(link_prefix_, sizeof link_prefix_, "%l");
  CopyText(link_prefix_ + length, sizeof link_prefix_ - length, site_host);
}

bool PageScraper::AddProgrammeRow(TextBuilder* out, const char* key, const RowValues& values,
                                  size_t reserve) {
  RowTemplate::ValueLengths lengths;
  size_t length = row_template_.AssembledLength(values, &lengths);
  if (length == RowTemplate::kReplaced) {
    row_template_.Replace(values, row_, row_scratch_);
    return AddRow(out, key, row_, reserve);
  }
  if (kRowTimeLength + length + kRowMarkLength + reserve > out->Room()) return false;
  out->Append({key, kRowTimeLength});
  row_template_.AppendAssembled(values, lengths, out);
  out->Append({kRowMark, kRowMarkLength});
  return true;
}

int PageScraper::ExtractProgrammes(const char* cell, size_t length, const char* link_prefix,
                                   TextBuilder* out, size_t reserve, int max_rows) {
  // The search position carries from one programme block to the next.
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

    size_t link_length = CopyText(link_, kLinkTextBytes, link_prefix);
    long h = links.Find(b, e);
    if (h >= 0) {
      long address = h + 9;
      const char* quote = static_cast<const char*>(
          memchr(cell + address, '"', length - static_cast<size_t>(address)));
      // No closing quote at all: nothing after it can be a title either.
      p = quote ? static_cast<long>(quote - cell) : end;
      if (quote && p > address)
        CopyBytes(link_ + link_length, kLinkTextBytes - link_length, cell + address,
                  static_cast<size_t>(p - address));
    }

    long o = times.Find(b, e);
    if (o < 0) break;
    const size_t time_from = static_cast<size_t>(o + 13);
    char time[8];
    CopyBytes(time, sizeof time, cell + time_from,
              length - time_from < kSiteTimeLength ? length - time_from : kSiteTimeLength);
    for (char* c = time; *c; ++c)
      if (*c == '.') *c = ':';
    // The row time is four characters whatever the page wrote, since the
    // row's text is read from the fifth on: cut, or filled with blanks.
    char key[kRowTimeLength + 1];
    size_t k = 0;
    for (const char* c = time; *c && k < kRowTimeLength; ++c)
      if (*c != ':') key[k++] = *c;
    while (k < kRowTimeLength) key[k++] = ' ';
    key[k] = '\0';

    long t = titles.Find(p, e);
    if (t < 0) break;
    long title_start = t + 14;
    const char* close = static_cast<const char*>(
        memchr(cell + title_start, '<', static_cast<size_t>(e - title_start)));
    if (!close || close == cell + title_start) break;
    p = static_cast<long>(close - cell);
    CopyBytes(title_, kTitleTextBytes, cell + title_start, static_cast<size_t>(p - title_start));
    TrimTitle(title_);

    if (!AddProgrammeRow(out, key, {time, title_, link_}, reserve)) break;
    ++rows;
  }
  return rows;
}

bool PageScraper::PageHasProgramme(const MarkedPage& page, int channel_count,
                                   const ListingSettings& settings) {
  row_template_.Use(settings.row_template);
  for (int column = 1; column <= channel_count; ++column) {
    size_t cell_length = GatherColumn(page, column, channel_count, cell_, kCellTextBytes);
    TextBuilder scratch(part_, kRecordPartBytes);
    if (ExtractProgrammes(cell_, cell_length, "", &scratch, 0, 1) > 0)
      return true;
  }
  return false;
}

void PageScraper::ScrapePagePair(int page_index, const MarkedPage& current,
                                 const MarkedPage& next, const ListingSettings& settings,
                                 const platform::Clock& clock, ChannelRecords* records) {
  int first = 1;
  for (int i = 0; i < page_index; ++i) first += kPageChannelCounts[i];
  const int count = kPageChannelCounts[page_index];
  for (int column = 1; column <= count; ++column) records->record[first + column - 1].clear();

  row_template_.Use(settings.row_template);
  char sentinel[kRowTextBytes];
  row_template_.Fill({"", kSentinelTitle, link_prefix_}, sentinel, row_scratch_);
  // Room every channel text keeps for its closing rows: the after-sentinel
  // row (pass 2) or the mark that ends the last row.
  const size_t closing = kRowTimeLength + strlen(sentinel) + kRowMarkLength;

  char day_key[kDayKeyLength + 2];
  DayKey(current.text, clock, day_key);

  for (int pass = 1; pass <= 2; ++pass) {
    const MarkedPage& page = pass == 1 ? current : next;
    for (int column = 1; column <= count; ++column) {
      int position = first + column - 1;
      if (!settings.channels.selected[position]) continue;
      size_t cell_length = GatherColumn(page, column, count, cell_, kCellTextBytes);
      TextBuilder out(part_, kRecordPartBytes);
      if (pass == 1) {
        out.Append(day_key);
        out.Append(kRowMark);
        AddRow(&out, kBeforeTimeText, sentinel, 0);
      }
      ExtractProgrammes(cell_, cell_length, link_prefix_, &out, pass == 2 ? closing : 0,
                        kAllRows);
      if (pass == 2) AddRow(&out, kAfterTimeText, sentinel, 0);
      records->record[position].append(out.text(), out.length());
    }
  }
}

}  // namespace ruutix
