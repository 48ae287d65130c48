// The plug-in's load step: the settings read from the registry when the
// library loads ("Software\Ruutix": "SiteHost", "DirPath", "XmltvSource",
// "ChannelMap") and the listing they ask for, in site or guide mode. The
// front, the test support, the probe and plughost's description all read
// them here, so each sees what the library loads.
#pragma once

#include <memory>

#include "platform/clock.h"
#include "ruutix/format/output_file.h"
#include "ruutix/listing/capacities.h"
#include "ruutix/listing/listing.h"
#include "ruutix/xmltv/guide_settings.h"

namespace ruutix {

struct LoadSettings {
  char site_host[kSiteHostBytes];  // the setting, or the built-in default
  bool site_host_from_setting;
  char output_path[kOutputPathBytes];
  GuideSettings guide;  // guide.on: guide mode
};

LoadSettings ReadLoadSettings();

// The listing `load` asks for, reading `clock`; null when there is no
// memory for it.
std::unique_ptr<Listing> MakeLoadedListing(const LoadSettings& load, const platform::Clock& clock);

// Both: what the front does at load.
std::unique_ptr<Listing> LoadListing(const platform::Clock& clock);

}  // namespace ruutix
