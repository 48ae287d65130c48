// The scrape of one listing page pair into channel records: the column of
// a channel across table rows, the programmes of a column, and the rows
// they make with the row template.
#pragma once

#include <stddef.h>

#include "platform/clock.h"
#include "ruutix/listing/channel_records.h"
#include "ruutix/listing/listing_settings.h"
#include "ruutix/listing/row_template.h"
#include "ruutix/site/page_marks.h"
#include "ruutix/site/site_host.h"

namespace ruutix {

class TextBuilder;

// One column's cells across the table rows.
const size_t kCellTextBytes = 307200;

// The scrape's work areas. Large: make it with new, or as a member of
// something made with new.
class PageScraper {
 public:
  // `site_host` (IsSiteHost) begins every row's link.
  explicit PageScraper(const char* site_host);

  // Whether any of the page's `channel_count` columns holds at least one
  // programme that makes a row.
  bool PageHasProgramme(const MarkedPage& page, int channel_count,
                        const ListingSettings& settings);

  // Rebuilds the records of every slot of page `page_index` (0..26) from
  // the marked current-day and next-day texts: empty for the slots that
  // `settings` does not select; day key (DayKey with `clock`),
  // sentinels and programme rows for those it does.
  void ScrapePagePair(int page_index, const MarkedPage& current, const MarkedPage& next,
                      const ListingSettings& settings, const platform::Clock& clock,
                      ChannelRecords* records);

 private:
  // Programmes of one cell text, each appended to `out` as a row that fits
  // whole with `reserve` characters to spare, at most `max_rows` of them;
  // returns how many.
  int ExtractProgrammes(const char* cell, size_t length, const char* link_prefix,
                        TextBuilder* out, size_t reserve, int max_rows);
  // One row: time, the row template filled in, mark. Fits whole or is left
  // out; returns whether it went in. `reserve` keeps room for what must
  // follow.
  bool AddProgrammeRow(TextBuilder* out, const char* key, const RowValues& values,
                       size_t reserve);

  // The row template of the settings of the last scrape, in its pieces.
  RowTemplate row_template_;

  char link_prefix_[kLinkTextBytes];  // "%l" and the site host
  char cell_[kCellTextBytes];
  char part_[kRecordPartBytes];
  char row_[kRowTextBytes];
  char row_scratch_[kRowTextBytes];  // the row template's work area
  char link_[kLinkTextBytes];
  char title_[kTitleTextBytes];
};

}  // namespace ruutix
