// Small listing pages in the shape the scraper reads, and a page source
// for the refresh stage's fetch seam.
#pragma once

#include <stddef.h>

#include <map>
#include <string>
#include <vector>

#include "ruutix/site/fetch_page.h"

namespace refresh_test {

struct Programme {
  std::string time;   // as the site writes it, "20.30"
  std::string title;  // as in the HTML
  std::string href;   // "" for a block without a link
};

// A programme block as the site writes it.
std::string Block(const Programme& programme);

struct PageShape {
  std::string day_value = "2008-03-03";  // the next-day value; "" leaves "dy=" empty
  bool current_item = true;              // the "<li class=\"current" item
  std::string date = "02.03.2008";       // of the "Piilota menneet" link; "" for none
  int table_rows = 2;                    // programmes spread over this many rows
};

// One column per entry of `columns`, the cells opening as the site's do
// (first, middle "", last; "firstlast" for a single column).
std::string ListingPage(const std::vector<std::vector<Programme>>& columns,
                        const PageShape& shape = PageShape());
// A page whose cells hold raw HTML: one table row, cell i from cells[i].
std::string RawCellPage(const std::vector<std::string>& cells,
                        const PageShape& shape = PageShape());

// Pages served through the refresh stage's fetch seam, by URL. A URL that
// is not listed fails every try. Every request is logged.
struct PageSource {
  std::map<std::string, std::string> pages;
  std::vector<std::string> log;
  // Served as bodies that only the close ended (no Content-Length).
  bool to_close = false;
};
// A page fetcher serving the pages of `source`, which outlives its use.
ruutix::PageFetcher FetcherOf(PageSource* source);

std::string CurrentUrl(const std::string& host, int page);
std::string NextUrl(const std::string& host, int page, const std::string& day_value);

}  // namespace refresh_test
