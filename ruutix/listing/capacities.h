// The capacities of the listing's texts, each with its zero: what every
// source of records (the site's scrape, the guide) and every pass (format,
// progress) sizes its buffers by. The capacities of one source's own work
// areas (a fetched page, a scraped column) stay with that source.
#pragma once

#include <stddef.h>

namespace ruutix {

// RunMeInBackground's parameters, as ListingSettings keeps them.
const size_t kRowCountBytes = 8;
const size_t kFileOutputBytes = 2;
const size_t kRowTemplateBytes = 128;
const size_t kLayoutBytes = 512;

// The longest site host the page addresses and the rows' links have room for.
const size_t kMaxSiteHostLength = 255;
const size_t kSiteHostBytes = kMaxSiteHostLength + 1;

// A tag outside the channel table (a map's own), brackets included.
const size_t kExtraTagBytes = 64;

// One row as the row template makes it, and the values that go in it.
const size_t kRowTextBytes = 1024;
const size_t kTitleTextBytes = 512;
// "%l", a site host of up to 255 characters and 127 of the page's address.
const size_t kLinkTextBytes = 2 + kMaxSiteHostLength + 128;

// One day's part of a channel record.
const size_t kRecordPartBytes = 307200;

}  // namespace ruutix
