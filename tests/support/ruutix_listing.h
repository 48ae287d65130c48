// Ruutix instances of a test's own: the type the plug-in's front makes its
// one instance of, with the fetcher and the clocks that a test sets.
#pragma once

#include <memory>
#include <string>

#include "ruutix/listing/listing.h"
#include "ruutix/site/site_host.h"

namespace test_support {

using RuutixListing = ruutix::Listing;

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
