// The channel record of a guide's channel as held from a refresh on: its
// programmes by instants, each row with the span of time it stands for
// (ruutix/listing/channel_records.h), so that the formatting pass finds
// the programme on air by the instant, whatever the hour or the date.
//
// A channel's programmes in start order; of equal starts the first in the
// guide counts, and a stop not after its start counts as none. A programme
// ends at the earlier of its stop and the next programme's start; without
// a stop at the next start; the channel's last one without a stop 30
// minutes after its start. Where a programme ends before the next begins,
// and after the last one, a row "HH:MM -" at its end stands for the time
// until the next start (after the last: for ever). Rows show the local
// start time by the zone's rules at that instant.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "ruutix/listing/channel_records.h"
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

// The UTC window of starts a reader keeps for a refresh at `now`: two days
// back (a programme on air began in it) to three days on.
void GuideWindow(int64_t now, int64_t* from, int64_t* until);

class GuideRecords {
 public:
  // The record of a channel (null: no channel feeds the slot) at `now`
  // (UTC seconds): the rows from the one on air at `now` on, with the
  // rows the settings' template makes, one span per row. When not every
  // row fits, the rows held stop at the record's room and *refresh_by
  // becomes the instant by which the next refresh must come (the last
  // held row's start, at least a minute on); otherwise it is left as it
  // is. Returns whether the record holds a row of the guide's (a programme,
  // or the "-" after one).
  bool Build(const GuideChannel* channel, int64_t now, const ListingSettings& settings,
             UtcToLocalFn to_local, std::string* record, std::vector<GuideRowSpan>* spans,
             int64_t* refresh_by);

 private:
  // A row of the guide's taken into the record: its start "HHMM", its
  // text as the template made it, and the span it stands for.
  struct HeldRow {
    std::string key;
    std::string text;
    GuideRowSpan span;
  };
  // The rows a record holds, and the start of the first row that has not
  // ended (of the row on air; the latest instant when there is none).
  struct HeldRows {
    int64_t from = 0;
    std::vector<HeldRow> rows;
  };

  // The channel's rows from the one on air at `now` on, as many as fit in
  // a record that has `opening` bytes before them and `closing` after;
  // sets *refresh_by when not all fit.
  HeldRows CollectRows(const GuideChannel* channel, int64_t now, UtcToLocalFn to_local,
                       size_t opening, size_t closing, int64_t* refresh_by);
  // The record and its spans: day key and before-sentinel, the held rows,
  // the after-sentinel.
  static void AssembleRecord(const char* day_key, const char* sentinel, const HeldRows& held,
                             std::string* record, std::vector<GuideRowSpan>* spans);

  RowTemplate row_template_;
  char row_[kRowTextBytes];
  char scratch_[kRowTextBytes];
};

}  // namespace ruutix
