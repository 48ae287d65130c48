#include "ruutix/site/site_refresh.h"

#include <stdio.h>

#include "ruutix/text/bounded_text.h"

namespace ruutix {

RefreshStage::RefreshStage(const char* site_host) : scraper_(site_host) {
  CopyText(site_host_, sizeof site_host_, site_host);
  current_text_[0] = next_text_[0] = '\0';
}

bool RefreshStage::SetPageUrl(const char* format, int page_number, const char* day_value) {
  int n = day_value ? snprintf(page_url_, kPageUrlBytes, format, site_host_, page_number,
                               day_value)
                    : snprintf(page_url_, kPageUrlBytes, format, site_host_, page_number);
  return n >= 0 && static_cast<size_t>(n) < kPageUrlBytes;
}

// Fetches and scrapes one page pair; false when the page failed, and then
// the records of its slots are as they were.
bool RefreshStage::RefreshPage(int page_index, const ListingSettings& settings,
                               ChannelRecords* records, const PageFetcher& fetcher,
                               const platform::Clock& clock) {
  const int page_number = page_index + 1;
  if (!SetPageUrl("http://%s/tvopas/?pg=%d&vw=channels&sh=all", page_number, nullptr))
    return false;
  if (!FetchPage(fetcher, page_url_, current_text_, kPageBufferBytes)) return false;
  MarkCells(current_text_, &current_);
  if (!FindDayValue(current_text_, day_value_, kDayValueBytes)) return false;

  if (!SetPageUrl("http://%s/tvopas/?pg=%d&vw=channels&dy=%s", page_number, day_value_))
    return false;
  if (!FetchPage(fetcher, page_url_, next_text_, kPageBufferBytes)) return false;
  MarkCells(next_text_, &next_);

  if (current_.markers.empty()) return false;
  // Cells in which nothing reads as a programme (another block class, a
  // table never closed) would throw the held records away for nothing.
  if (!scraper_.PageHasProgramme(current_, kPageChannelCounts[page_index], settings))
    return false;
  scraper_.ScrapePagePair(page_index, current_, next_, settings, clock, records);
  return true;
}

bool RefreshStage::Refresh(const ListingSettings& settings, ChannelRecords* records,
                           const PageFetcher& fetcher, const platform::Clock& clock) {
  // A page stays needed once a channel of it was selected.
  for (int p = 1; p <= kLastPosition; ++p)
    if (settings.channels.selected[p]) page_needed_[PlaceOfPosition(p).page_index] = true;

  bool every_page_whole = true;
  for (int page_index = 0; page_index < kPageCount; ++page_index) {
    if (!page_needed_[page_index]) continue;
    bool ok = false;
    try {
      ok = RefreshPage(page_index, settings, records, fetcher, clock);
    } catch (...) {
      // No memory for a record: the page counts as failed.
    }
    if (!ok) every_page_whole = false;
  }
  return every_page_whole;
}

}  // namespace ruutix
