// When the refresh stage runs: at the first call after load, six hours
// after a refresh in which every page came whole, 15 minutes after one in
// which a page failed, and at once when the clock has been set back past
// the last refresh; sooner when the last refresh set a deadline (DueBy).
#pragma once

#include <stdint.h>

namespace ruutix {

class RefreshGate {
 public:
  // Whether a refresh is due at `now` (a UTC file time); when it is, the
  // refresh counts as begun at `now`.
  bool BeginIfDue(uint64_t now);
  // How the refresh begun went: sets the interval until the next.
  void End(bool every_page_whole);

  // The next refresh is due at `deadline` (a UTC file time) at the latest,
  // if the interval has not run out before: a record that could not hold
  // every programme must be refreshed before its last one ends. Cleared
  // when a refresh begins.
  void DueBy(uint64_t deadline);

  int32_t interval_minutes() const { return interval_minutes_; }
  // The next call is due whatever the clock says (test programs).
  void MakeDue() { last_refresh_ = 0; }

 private:
  uint64_t last_refresh_ = 0;  // UTC file time; 0 before the first
  int32_t interval_minutes_ = 360;
  uint64_t due_by_ = 0;  // UTC file time; 0 for none
};

}  // namespace ruutix
