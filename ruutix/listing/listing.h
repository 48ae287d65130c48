// The plug-in's state as one type: the listing settings, the channel
// records, both stages, the output file and the progress bar, with the
// page fetcher and the clock they use. The front makes the one instance
// the exports run on through the load step (load_listing.h); tests,
// fuzzers and benchmarks make their own and set the fetcher and the clock.
//
// Run and RefreshIfDue run on the thread that calls RunMeInBackground;
// Progress may run on other threads beside them and shares only the
// channel records with them (see ruutix/listing/channel_records.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "ruutix/format/format.h"
#include "ruutix/format/output_file.h"
#include "ruutix/listing/channel_records.h"
#include "ruutix/listing/listing_settings.h"
#include "ruutix/listing/refresh_gate.h"
#include "ruutix/progress/progress_bar.h"
#include "ruutix/site/fetch_page.h"
#include "ruutix/site/site_refresh.h"
#include "ruutix/xmltv/guide_refresh.h"

namespace ruutix {

struct Listing {
  Listing(const char* site_host, const char* output_path)
      : refresh(site_host), output_file(output_path) {}

  // Guide mode: the refresh reads the guides at `sources` (in precedence
  // order) instead of the site's pages; the map's tags outside the table
  // get slots of their own.
  void UseGuide(const std::vector<std::string>& sources, const ChannelMap& map, bool map_ok) {
    guide.reset(new GuideRefresh(sources, map, map_ok));
    for (const MapLine& line : map.lines()) records.tags.Add(line.tag.c_str());
    records.guide_records = true;
  }
  // The same with one source.
  void UseGuide(const char* source, const ChannelMap& map, bool map_ok) {
    UseGuide(std::vector<std::string>(1, source), map, map_ok);
  }

  // RunMeInBackground: the refresh when due, then the formatting pass.
  const char* Run(const char* row_count, const char* file_output, const char* links,
                  const char* row_template, const char* layout) {
    RefreshIfDue(row_count, file_output, links, row_template, layout);
    return format.FormatIfDue(settings, &records, clock.LocalNow(),
                              platform::UnixSecondsOfFileTime(clock.UtcNow()), &output_file);
  }

  // The first of them: the settings read and the pages fetched when due.
  void RefreshIfDue(const char* row_count, const char* file_output, const char* links,
                    const char* row_template, const char* layout) {
    if (!refresh_gate.BeginIfDue(clock.UtcNow())) return;
    bool whole = false;
    try {
      settings =
          ReadListingSettings(row_count, file_output, links, row_template, layout, &records.tags);
      whole = guide ? guide->Refresh(settings, &records, clock)
                    : refresh.Refresh(settings, &records, fetcher, clock);
    } catch (...) {
      // No memory: a failed refresh (the records as they were), tried
      // again in 15 minutes.
    }
    refresh_gate.End(whole);
    // A guide record that could not hold every programme is refreshed
    // before its last one ends (also when another source failed).
    if (guide && guide->placed_records() && guide->refresh_by() != kLatestInstant)
      refresh_gate.DueBy(platform::FileTimeOfUnixSeconds(guide->refresh_by()));
  }

  // ProgressBar.
  const char* Progress(const char* tag) {
    return progress.Answer(records, tag, clock.LocalNow(),
                           platform::UnixSecondsOfFileTime(clock.UtcNow()));
  }

  PageFetcher fetcher = {&FetchWithHttpClient, nullptr};
  platform::Clock clock = platform::SystemClock();

  RefreshGate refresh_gate;
  ListingSettings settings;
  ChannelRecords records;
  RefreshStage refresh;
  std::unique_ptr<GuideRefresh> guide;  // null in site mode
  FormatStage format;
  OutputFile output_file;
  ProgressBar progress;
};

}  // namespace ruutix
