// The refresh stage of RunMeInBackground: fetches the listing pages that
// the selected channels need, with the next day's page of each, and
// rebuilds those channels' records from them.
#pragma once

#include <stddef.h>

#include "platform/clock.h"
#include "ruutix/listing/channel_records.h"
#include "ruutix/listing/channels.h"
#include "ruutix/listing/listing_settings.h"
#include "ruutix/site/fetch_page.h"
#include "ruutix/site/page_marks.h"
#include "ruutix/site/scrape.h"
#include "ruutix/site/site_host.h"

namespace ruutix {

// A listing page as fetched, past programmes included.
const size_t kPageBufferBytes = 614400;
// "http://", a site host of up to 255 characters, the longest page path and
// a next-day value of up to 255 characters.
const size_t kPageUrlBytes =
    7 + kMaxSiteHostLength + sizeof "/tvopas/?pg=27&vw=channels&dy=" - 1 + 255 + 1;
const size_t kDayValueBytes = 256;

// The stage's own state (the pages it keeps fetching) and its work areas.
// Large: make it with new, or as a member of something made with new.
class RefreshStage {
 public:
  // `site_host` (IsSiteHost): the site the pages come from.
  explicit RefreshStage(const char* site_host);

  // One refresh. Every page that holds a channel of `settings`, or held one
  // at an earlier refresh, is fetched through `fetcher` with its next day's
  // page, and the records of its slots rebuilt; a page that fails leaves
  // its slots' records as they were. `clock` dates a page that does
  // not name its day. Returns false when a page failed.
  bool Refresh(const ListingSettings& settings, ChannelRecords* records, const PageFetcher& fetcher,
               const platform::Clock& clock);

  const char* site_host() const { return site_host_; }

 private:
  // The page URL into page_url_; false when it does not fit (a cut URL
  // would ask for another page).
  bool SetPageUrl(const char* format, int page_number, const char* day_value);
  bool RefreshPage(int page_index, const ListingSettings& settings, ChannelRecords* records,
                   const PageFetcher& fetcher, const platform::Clock& clock);

  char site_host_[kSiteHostBytes];
  bool page_needed_[kPageCount] = {};
  char page_url_[kPageUrlBytes];
  char day_value_[kDayValueBytes];
  char current_text_[kPageBufferBytes];
  char next_text_[kPageBufferBytes];
  MarkedPage current_;
  MarkedPage next_;
  PageScraper scraper_;
};

}  // namespace ruutix
