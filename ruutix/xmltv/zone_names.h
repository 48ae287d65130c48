// The zone names an XMLTV time may carry ("200007281733 BST"), as the fixed
// offsets they stand for. Generated at build time from the bundled site's
// table (site/xmltv_time.py ZONE_NAMES, by tools/make_zone_names.py), so the
// site and the plug-in read one list.
#pragma once

#include <stddef.h>

namespace ruutix {

struct ZoneName {
  const char* name;    // upper-case ASCII letters
  int offset_minutes;  // east of UTC
};

extern const ZoneName kZoneNames[];
extern const size_t kZoneNameCount;

}  // namespace ruutix
