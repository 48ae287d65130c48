/*
 * Builds small listing pages as strings and answers page requests from a map instead of the
 * network. A test composes pages from programme blocks or raw cells, files them in a PageSource
 * under the URLs made at the end, and hands the fetcher to the code under test. The fetcher holds
 * a pointer to that source, so pages changed or removed between two refreshes take effect at the
 * next request. A page is found only if the requested URL equals its key byte for byte.
 */
#include "tests/site/page_fixture.h"

#include <string.h>

namespace refresh_test {

namespace {

// The past day's item comes first and has a "dy" value of its own, 2008-03-01, so a reader that
// took the first such value on the page would ask for the wrong day.
std::string Header(const PageShape& shape) {
  std::string page = "<html><head><title>TV-opas</title></head><body>\n<ul class=\"days\">\n";
  page += "<li class=\"past\"><a href=\"?pg=1&amp;vw=channels&amp;dy=2008-03-01\">la</a></li>\n";
  if (shape.current_item)
    page += "<li class=\"current\"><a href=\"?pg=1&amp;vw=channels&amp;dy=" + shape.day_value +
            "\">su</a></li>\n";
  page += "</ul>\n";
  if (!shape.date.empty())
    page += "<p><a href=\"?pg=1&amp;vw=channels&amp;dt=" + shape.date +
            "\">Piilota menneet</a></p>\n";
  return page;
}

std::string Opening(size_t column, size_t count) {
  // A single column is both first and last, so it must be tested before the two checks below.
  if (count == 1) return "<td class=\"firstlast\">";
  if (column == 0) return "<td class=\"first\">";
  if (column + 1 == count) return "<td class=\"last\">";
  return "<td class=\"\">";
}

}  // namespace

std::string Block(const Programme& programme) {
  std::string block = "<div class=\"program\">\n<span class=\"time\">" + programme.time +
                      "</span>\n";
  if (!programme.href.empty()) block += "<a href=\"" + programme.href + "\">";
  block += "<span class=\"title\">" + programme.title + "</span>";
  if (!programme.href.empty()) block += "</a>";
  return block + "\n</div>\n";
}

std::string ListingPage(const std::vector<std::vector<Programme>>& columns,
                        const PageShape& shape) {
  std::string page = Header(shape) + "<table class=\"listing\">\n";
  // Fewer than one row would divide by zero in the split below.
  int rows = shape.table_rows < 1 ? 1 : shape.table_rows;
  for (int row = 0; row < rows; ++row) {
    page += "<tr>";
    for (size_t c = 0; c < columns.size(); ++c) {
      // A cell is opened in every row even when it gets no programme, because its place in the row
      // is what ties it to a channel.
      page += Opening(c, columns.size());
      const std::vector<Programme>& list = columns[c];
      // Whole-number shares that leave no gap or overlap: 6 programmes over 3 rows give 0-2, 2-4
      // and 4-6. A single programme over 2 rows gives 0-0 and 0-1, so it lands in the second row
      // and the first cell stays empty.
      size_t from = list.size() * row / rows, to = list.size() * (row + 1) / rows;
      for (size_t i = from; i < to; ++i) page += Block(list[i]);
      page += "</td>";
    }
    page += "</tr>\n";
  }
  return page + "</table>\n</body></html>\n";
}

// An empty list of cells gives a row without any cell, which the tests use as a page with no
// columns.
std::string RawCellPage(const std::vector<std::string>& cells, const PageShape& shape) {
  std::string page = Header(shape) + "<table>\n<tr>";
  for (size_t c = 0; c < cells.size(); ++c) page += Opening(c, cells.size()) + cells[c] + "</td>";
  return page + "</tr>\n</table>\n</body></html>\n";
}

namespace {

ruutix::FetchResult FetchFromSource(void* context, const char* url, char* buffer,
                                    size_t capacity, size_t* length) {
  PageSource* source = static_cast<PageSource*>(context);
  // Logged before the lookup, so tries that fail are counted too.
  source->log.push_back(url);
  auto found = source->pages.find(url);
  if (found == source->pages.end()) return ruutix::FetchResult::kFailed;
  const std::string& page = found->second;
  // A page of exactly the capacity is still copied, and no terminating zero is added; the caller
  // has to keep room for one.
  if (page.size() > capacity) return ruutix::FetchResult::kTooLong;
  memcpy(buffer, page.data(), page.size());
  *length = page.size();
  return source->to_close ? ruutix::FetchResult::kPageToClose : ruutix::FetchResult::kPage;
}

}  // namespace

ruutix::PageFetcher FetcherOf(PageSource* source) { return {&FetchFromSource, source}; }

std::string CurrentUrl(const std::string& host, int page) {
  return "http://" + host + "/tvopas/?pg=" + std::to_string(page) + "&vw=channels&sh=all";
}

std::string NextUrl(const std::string& host, int page, const std::string& day_value) {
  return "http://" + host + "/tvopas/?pg=" + std::to_string(page) + "&vw=channels&dy=" +
         day_value;
}

}  // namespace refresh_test
