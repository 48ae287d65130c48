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

// ChannelTable[0] is "", [1..109] the tags, e.g. "[yle1]".
extern const char* const ChannelTable[kChannelPositions];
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

// The positions a layout shows.
struct ChannelSelection {
  bool selected[kChannelPositions];  // [0] is always false
};

// Every position 1..109 whose tag occurs anywhere in `layout` (so a tag
// held by two positions selects both).
ChannelSelection SelectChannels(const char* layout);

}  // namespace ruutix
