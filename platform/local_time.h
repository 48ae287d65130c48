// UTC to the system's local wall time, by the zone's rules on that date.
// Windows: SystemTimeToTzSpecificLocalTime. POSIX: localtime_r (so TZ and
// libfaketime apply).
#ifndef PLATFORM_LOCAL_TIME_H
#define PLATFORM_LOCAL_TIME_H

#include <stdint.h>

#include "platform/clock.h"

namespace platform {

// `utc_seconds` since 1970-01-01 00:00:00 UTC. False when the time is
// outside what the system converts (then `local` is unchanged).
bool UtcToLocalWallTime(int64_t utc_seconds, LocalDateTime* local);

}  // namespace platform

#endif
