// A Ruutix instance of a test's own, made up as the plug-in's front makes
// its one instance: the listing settings, the channel records, both stages,
// the output file and the progress bar, with the fetcher and the clocks
// that a test sets.
#pragma once

#include <memory>
#include <string>

#include "platform/clock.h"
#include "ruutix/format/format.h"
#include "ruutix/format/output_file.h"
#include "ruutix/progress/progress_bar.h"
#include "ruutix/refresh/channel_records.h"
#include "ruutix/refresh/fetch_page.h"
#include "ruutix/refresh/listing_settings.h"
#include "ruutix/refresh/refresh.h"
#include "ruutix/refresh/refresh_gate.h"
#include "ruutix/refresh/site_host.h"

namespace test_support {

struct RuutixListing {
  RuutixListing(const char* site_host, const char* output_path)
      : refresh(site_host), output_file(output_path) {}

  // RunMeInBackground's two stages, as the front runs them.
  const char* Run(const char* row_count, const char* file_output, const char* links,
                  const char* row_template, const char* layout) {
    RefreshIfDue(row_count, file_output, links, row_template, layout);
    return format.FormatIfDue(settings, &records, local_clock(), &output_file);
  }

  // The first of them: the settings read and the pages fetched when due.
  void RefreshIfDue(const char* row_count, const char* file_output, const char* links,
                    const char* row_template, const char* layout) {
    if (!refresh_gate.BeginIfDue(utc_clock())) return;
    settings = ruutix::ReadListingSettings(row_count, file_output, links, row_template, layout);
    refresh_gate.End(refresh.Refresh(settings, &records, fetcher, local_clock));
  }

  // ProgressBar, as the front answers it.
  const char* Progress(const char* tag) {
    return progress.Answer(records, tag, local_clock());
  }

  ruutix::PageFetcher fetcher = &ruutix::FetchWithHttpClient;
  platform::UtcNowFn utc_clock = &platform::UtcNowFileTime;
  platform::LocalNowFn local_clock = &platform::LocalNow;

  ruutix::RefreshGate refresh_gate;
  ruutix::ListingSettings settings;
  ruutix::ChannelRecords records;
  ruutix::RefreshStage refresh;
  ruutix::FormatStage format;
  ruutix::OutputFile output_file;
  ruutix::ProgressBar progress;
};

// An instance on the heap (its work areas are large). The output path
// defaults to the plug-in's fall-back path.
inline std::unique_ptr<RuutixListing> MakeListing(
    const std::string& site_host, const std::string& output_path = "C:\\Ruutix.tmp") {
  return std::make_unique<RuutixListing>(site_host.c_str(), output_path.c_str());
}

// An instance with the site host and the output path read from the
// registry, as the front reads them at load.
inline std::unique_ptr<RuutixListing> MakeListingFromRegistry() {
  char site_host[ruutix::kSiteHostBytes];
  char output_path[ruutix::kOutputPathBytes];
  ruutix::ReadSiteHostSetting(site_host, sizeof site_host);
  ruutix::ReadOutputPathSetting(output_path, sizeof output_path);
  return MakeListing(site_host, output_path);
}

}  // namespace test_support
