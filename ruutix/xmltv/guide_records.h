// The channel records of the two TV days served, built from the programmes
// a guide reader kept: the same rows, in the same order, as the listings
// site's pages of those days give through the scrape.
//
// A TV day runs from 05:00 to 05:00 local time. A day's rows are the
// programme on air at its 05:00 (it began before and ends after), then the
// programmes that start in it, in start order; of programmes of one channel
// with the same start only the first in the guide counts. A programme ends
// at its stop, else at the next programme's start, else 30 minutes after
// its start. The guide's last programme of a channel, when it has a stop,
// is followed by a row "-" at its stop.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "ruutix/listing/listing_settings.h"
#include "ruutix/listing/row_template.h"
#include "ruutix/xmltv/guide_reader.h"

namespace ruutix {

// The title of a programme with neither title nor sub-title.
extern const char kUntitled[];  // "(nimetön)"

// The local wall time of a UTC instant: a conversion and its context.
struct UtcToLocalFn {
  bool (*convert)(void* context, int64_t utc_seconds, platform::LocalDateTime* local);
  void* context;
  bool operator()(int64_t utc_seconds, platform::LocalDateTime* local) const {
    return convert(context, utc_seconds, local);
  }
};

// UTC seconds of a local wall time (the earlier one of a repeated hour).
int64_t UtcOfLocal(int year, int month, int day, int hour, int minute, UtcToLocalFn to_local);

// The TV day of `now`: its day number (days since 1970-01-01).
int64_t TvDayOf(const platform::LocalDateTime& now);

// The UTC window of starts a reader keeps for the TV days from `tv_day`
// on: from the local midnight before it to the local midnight two days
// after the second day, so that a programme's end can be taken from the
// next one's start.
void KeepWindow(int64_t tv_day, UtcToLocalFn to_local, int64_t* from, int64_t* until);

class GuideRecords {
 public:
  // The record of a channel (null: no channel feeds the slot) for TV days
  // `tv_day` and the next, with the rows the settings' template makes.
  // Returns whether the record holds a programme row.
  bool Build(const GuideChannel* channel, int64_t tv_day, const ListingSettings& settings,
             UtcToLocalFn to_local, std::string* record);

 private:
  RowTemplate row_template_;
  char row_[kRowTextBytes];
  char scratch_[kRowTextBytes];
};

}  // namespace ruutix
