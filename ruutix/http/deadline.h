// A time budget that starts when it is made: the whole of one exchange.
#pragma once

#include <stdint.h>

namespace ruutix {

// A millisecond count that never goes back and wraps at 2^32.
using MillisecondClock = uint32_t (*)();

class Deadline {
 public:
  // Preconditions: budget_ms >= 0.
  Deadline(MillisecondClock clock, int budget_ms)
      : clock_(clock), start_(clock()), budget_ms_(static_cast<uint32_t>(budget_ms)) {}

  // Milliseconds left, [0, budget_ms].
  int RemainingMs() const {
    uint32_t spent = clock_() - start_;  // wrap-safe for spans under 49 days
    return spent >= budget_ms_ ? 0 : static_cast<int>(budget_ms_ - spent);
  }

 private:
  MillisecondClock clock_;
  uint32_t start_;
  uint32_t budget_ms_;
};

}  // namespace ruutix
