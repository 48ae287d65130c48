/*
 * Milliseconds since Windows started, wrapping to 0 after about 49.7 days.
 */
#include "platform/monotonic_clock.h"

#include <windows.h>

namespace platform {

uint32_t MonotonicMs() { return static_cast<uint32_t>(GetTickCount()); }

}  // namespace platform
