// The formatting stage of RunMeInBackground: at most once per clock minute,
// lays the selected channels' records out into the text the host shows (or
// writes it to the output file), and leaves each slot's current start and
// end times for the progress bar.
//
//   layout "[yle1]%b[mtv3]", row count "2", at 21:00
//   -> "20:30 Uutiset%b21:00 Elokuva%b%b21:00 Sarja%b22:00 Uutiset%b"
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "platform/clock.h"
#include "ruutix/format/output_file.h"
#include "ruutix/listing/channel_records.h"
#include "ruutix/listing/listing_settings.h"

namespace ruutix {

// The text the host is given, cut before a whole "%b".
const size_t kResultTextBytes = 204800;
// The layout filled in, before the host's copy is cut.
const size_t kListingTextBytes = 307200;

// The stage's last pass and its work areas. Large: make it with new, or as
// a member of something made with new.
class FormatStage {
 public:
  FormatStage();

  // A pass (Format) when `now`'s hour and minute differ from those of the
  // last pass; returns the text of the last pass, valid until the next
  // call.
  const char* FormatIfDue(const ListingSettings& settings, ChannelRecords* records,
                          const platform::LocalDateTime& now, int64_t utc_now, OutputFile* out);

  // One pass: the records laid out at `now` (the local time; guide records
  // by `utc_now`, the same instant in UTC seconds) into the text (or, with file
  // output on, into `out` and its report into the text). A selected channel
  // without a record stops the pass with an error text and no slot ready;
  // otherwise every slot is ready after it.
  void Format(const ListingSettings& settings, ChannelRecords* records,
              const platform::LocalDateTime& now, int64_t utc_now, OutputFile* out);

  // The next FormatIfDue runs a pass whatever the minute (test programs).
  void ForgetLastMinute();

  // The text of the last pass ("" before the first).
  const char* text() const { return result_; }

 private:
  char last_minute_[9];  // "HHMM" of the last pass; "" before the first
  char result_[kResultTextBytes];
  char listing_[kListingTextBytes];
  // One channel's rows while the layout is filled in, then ReplaceAll's
  // work area.
  char work_[kListingTextBytes];
};

}  // namespace ruutix
