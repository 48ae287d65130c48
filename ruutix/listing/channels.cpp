#include "ruutix/listing/channels.h"

#include <string.h>

#include "ruutix/listing/slot_tags.h"

namespace ruutix {

PagePlace PlaceOfPosition(int position) {
  // The walk of positions 1..109: a position belongs to the current page,
  // and the page moves on once the position reaches the page's end.
  int page_index = 0;
  int page_end = kPageChannelCounts[0];
  int first_of_page = 1;
  for (int p = 1; p < position; ++p) {
    if (p >= page_end) {
      ++page_index;
      first_of_page = p + 1;
      if (page_index < kPageCount) page_end += kPageChannelCounts[page_index];
    }
  }
  return PagePlace{page_index, position - first_of_page + 1};
}

int PositionOfTag(const char* tag) {
  for (int p = 1; p <= kLastPosition; ++p)
    if (strcmp(kChannelTable[p], tag) == 0) return p;
  return 0;
}

ChannelSelection SelectChannels(const char* layout, const SlotTags* tags) {
  ChannelSelection channels = {};
  for (int p = 1; p <= kLastPosition; ++p)
    channels.selected[p] = strstr(layout, kChannelTable[p]) != nullptr;
  if (tags)
    for (int p = kChannelPositions; p <= tags->LastSlot(); ++p)
      channels.selected[p] = strstr(layout, tags->Tag(p)) != nullptr;
  return channels;
}

}  // namespace ruutix
