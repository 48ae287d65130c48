/*
 * Adapts the two system readings to Clock's function pointers; both ignore the context, hence
 * null.
 */
#include "platform/clock.h"

namespace platform {
namespace {
uint64_t SystemUtc(void*) { return SystemUtcNowFileTime(); }
LocalDateTime SystemLocal(void*) { return SystemLocalNow(); }
}  // namespace

Clock SystemClock() { return {&SystemUtc, &SystemLocal, nullptr}; }

}  // namespace platform
