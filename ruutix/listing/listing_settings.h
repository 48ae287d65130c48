// ListingSettings: what RunMeInBackground's five parameters ask for, read
// at each refresh and used as they are by the passes until the next one.
#pragma once

#include <stddef.h>

#include "ruutix/listing/capacities.h"
#include "ruutix/listing/channels.h"

namespace ruutix {

// The row template when the parameter is empty, and the layout likewise.
extern const char kDefaultRowTemplate[];
extern const char kDefaultLayout[];

struct ListingSettings {
  // Rows per channel, as given (cut to 7 characters), or "3" when that reads
  // as 0; read with LeadingDecimal.
  char row_count[kRowCountBytes] = "";
  char file_output[kFileOutputBytes] = "";    // "k" (to the file) or "e"
  char row_template[kRowTemplateBytes] = "";  // ending in "%b" or "[linkki]%b"
  char layout[kLayoutBytes] = "";
  ChannelSelection channels = {};  // the channels whose tags the layout holds
};

// The settings from the five parameters (never null), each cut to its
// capacity; the layout selects the table's tags and those of `tags` beyond
// it when given.
ListingSettings ReadListingSettings(const char* row_count, const char* file_output,
                                    const char* links, const char* row_template,
                                    const char* layout, const SlotTags* tags = nullptr);

}  // namespace ruutix
