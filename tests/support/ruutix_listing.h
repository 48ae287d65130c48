// Ruutix instances of a test's own: the type the plug-in's front makes its
// one instance of, with the fetcher and the clock that a test sets.
#pragma once

#include <memory>
#include <string>

#include "ruutix/listing/listing.h"
#include "ruutix/listing/load_listing.h"

namespace test_support {

using RuutixListing = ruutix::Listing;

// An instance on the heap (its work areas are large). The output path
// defaults to the plug-in's fall-back path.
inline std::unique_ptr<RuutixListing> MakeListing(
    const std::string& site_host, const std::string& output_path = "C:\\Ruutix.tmp") {
  return std::make_unique<RuutixListing>(site_host.c_str(), output_path.c_str());
}

// An instance as the front makes it at load (the load step: the site host,
// the output path and the guide settings read from the registry), on the
// system's clock.
inline std::unique_ptr<RuutixListing> MakeListingFromRegistry() {
  return ruutix::LoadListing(platform::SystemClock());
}

}  // namespace test_support
