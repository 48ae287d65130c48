// A millisecond count that never goes back, for deadlines.
#ifndef PLATFORM_MONOTONIC_CLOCK_H
#define PLATFORM_MONOTONIC_CLOCK_H

#include <stdint.h>

namespace platform {

// Milliseconds since some fixed moment, wrapping at 2^32 (about 49 days):
// only differences between two readings mean anything.
uint32_t MonotonicMs();

}  // namespace platform

#endif
