// The channel table: the listings site's 109 channel tags in page order,
// how many of them each of the 27 pages carries, the lookups on them, and
// the channels a layout shows.
#pragma once

#include <stddef.h>

namespace ruutix {

const int kChannelPositions = 110;  // positions 0..109; 0 is never used
const int kLastPosition = 109;
const int kPageCount = 27;          // page indexes 0..26 are site pages 1..27
const int kMaxChannelsPerPage = 5;

// kChannelTable[0] is "", [1..109] the tags, e.g. "[yle1]". Generated at
// build time from the bundled site's pages (site/listings_pages.py PAGES,
// by tools/make_channel_table.py), so the site and the plug-in read one table.
extern const char* const kChannelTable[kChannelPositions];
// The 27 counts, adding up to 109.
extern const signed char kPageChannelCounts[kPageCount];

struct PagePlace {
  int page_index;  // [0, 26]
  int column;      // [1, 5], counted from 1 within the page
};

// Page and column of position p. Preconditions: 1 <= p <= 109.
PagePlace PlaceOfPosition(int position);

// First position 1..109 whose tag equals `tag` byte for byte; 0 for none.
int PositionOfTag(const char* tag);

class SlotTags;

// The slots a layout shows: the table's positions, then the slots of tags
// outside the table (ruutix/listing/slot_tags.h).
const int kExtraSlotCount = 64;
const int kSlotCount = kChannelPositions + kExtraSlotCount;
struct ChannelSelection {
  bool selected[kSlotCount];  // [0] is always false
};

// Every slot whose tag occurs anywhere in `layout` (so a tag held by two
// positions selects both): the table's, and those of `tags` beyond it when
// given.
ChannelSelection SelectChannels(const char* layout, const SlotTags* tags = nullptr);

}  // namespace ruutix
