/*
 * Reads the load-time settings into one value and builds a listing from it, so a caller can also
 * pass settings of its own.
 */
#include "ruutix/listing/load_listing.h"

#include <new>

#include "ruutix/site/site_host.h"

namespace ruutix {

LoadSettings ReadLoadSettings() {
  LoadSettings load;
  load.site_host_from_setting = ReadSiteHostSetting(load.site_host, sizeof load.site_host);
  ReadOutputPathSetting(load.output_path, sizeof load.output_path);
  load.guide = ReadGuideSettings();
  return load;
}

std::unique_ptr<Listing> MakeLoadedListing(const LoadSettings& load,
                                           const platform::Clock& clock) {
  std::unique_ptr<Listing> listing(new (std::nothrow) Listing(load.site_host, load.output_path));
  if (!listing) return listing;
  listing->clock = clock;
  // Guide mode adds the map's tags here, before the listing is handed out, because the slot tags
  // must not change once passes run.
  if (load.guide.on)
    listing->UseGuide(load.guide.sources, load.guide.map, load.guide.map_ok);
  return listing;
}

std::unique_ptr<Listing> LoadListing(const platform::Clock& clock) {
  return MakeLoadedListing(ReadLoadSettings(), clock);
}

}  // namespace ruutix
