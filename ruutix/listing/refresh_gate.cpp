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
  const bool deadline_passed = due_by_ != 0 && now >= due_by_;
  if (now >= last_refresh_ && now < last_refresh_ + interval && !deadline_passed) return false;
  last_refresh_ = now;
  due_by_ = 0;
  return true;
}

void RefreshGate::End(bool every_page_whole) {
  interval_minutes_ = every_page_whole ? kCleanRefreshMinutes : kFailedRefreshMinutes;
}

void RefreshGate::DueBy(uint64_t deadline) {
  if (due_by_ == 0 || deadline < due_by_) due_by_ = deadline;
}

}  // namespace ruutix
