// Which listings site Ruutix fetches from: the "SiteHost" setting when it
// is a host with an optional port, otherwise the built-in default.
#pragma once

#include <stddef.h>

#include "ruutix/listing/capacities.h"

namespace ruutix {

// Whether `text` is a host name or IPv4 address (letters, digits, '-' and
// '.') with an optional ":port" (1-65535), at most kMaxSiteHostLength
// characters in all.
bool IsSiteHost(const char* text);

// The site in use for the registry's "Software\Ruutix" "SiteHost" into
// `out` (capacity > kMaxSiteHostLength): the setting when IsSiteHost holds,
// else the built-in default. Returns whether the setting was taken.
bool ReadSiteHostSetting(char* out, size_t capacity);

// The built-in default site.
const char* DefaultSiteHost();

}  // namespace ruutix
