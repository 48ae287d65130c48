// Times as XMLTV writes them: "YYYYMMDDhhmmss" or a prefix of it down to the
// year ("200108290005"), then, after a blank, an offset "+hhmm"/"-hhmm" or
// one of the zone names the format's own examples use ("BST", "CEST", ...);
// no zone means UTC.
#pragma once

#include <stdint.h>

namespace ruutix {

// Seconds since 1970-01-01 00:00 UTC of `text`; false when it is no such
// time (then `utc_seconds` is unchanged).
bool ParseGuideTime(const char* text, int64_t* utc_seconds);

}  // namespace ruutix
