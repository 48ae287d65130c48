#include "ruutix/listing/refresh_gate.h"

namespace ruutix {

namespace {
const int32_t kCleanRefreshMinutes = 360;
const int32_t kFailedRefreshMinutes = 15;
const uint64_t kFileTimeUnitsPerMinute = 60ULL * 10000000ULL;
}  // namespace

bool RefreshGate::BeginIfDue(uint64_t now) {
  uint64_t interval = static_cast<uint64_t>(interval_minutes_) * kFileTimeUnitsPerMinute;
  // A clock set back past the last refresh (a wrong date corrected, say)
  // refreshes at once rather than waiting for that time to come again.
  if (now >= last_refresh_ && now < last_refresh_ + interval) return false;
  last_refresh_ = now;
  return true;
}

void RefreshGate::End(bool every_page_whole) {
  interval_minutes_ = every_page_whole ? kCleanRefreshMinutes : kFailedRefreshMinutes;
}

}  // namespace ruutix
