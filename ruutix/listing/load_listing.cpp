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

std::unique_ptr<Listing> MakeLoadedListing(const LoadSettings& load) {
  std::unique_ptr<Listing> listing(new (std::nothrow) Listing(load.site_host, load.output_path));
  if (listing && load.guide.on)
    listing->UseGuide(load.guide.source.c_str(), load.guide.map, load.guide.map_ok);
  return listing;
}

std::unique_ptr<Listing> LoadListing() { return MakeLoadedListing(ReadLoadSettings()); }

}  // namespace ruutix
