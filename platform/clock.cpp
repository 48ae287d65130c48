/*
 * Sends each clock reading through a replaceable function pointer and falls back to the system's
 * own reading while that pointer is null.
 */
#include "platform/clock.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<UtcNowFn> g_utc_now{nullptr};
std::atomic<LocalNowFn> g_local_now{nullptr};
}  // namespace

uint64_t UtcNowFileTime() {
  UtcNowFn fn = g_utc_now.load(std::memory_order_acquire);
  return fn ? fn() : SystemUtcNowFileTime();
}

LocalDateTime LocalNow() {
  LocalNowFn fn = g_local_now.load(std::memory_order_acquire);
  return fn ? fn() : SystemLocalNow();
}

// The two pointers are stored separately, so a reader on another thread may briefly see only the
// first replaced.
void OverrideClock(UtcNowFn utc_now, LocalNowFn local_now) {
  g_utc_now.store(utc_now, std::memory_order_release);
  g_local_now.store(local_now, std::memory_order_release);
}

}  // namespace platform
