/*
 * Maps slots to tags and back; added tags are only ever appended, so a slot in use keeps its tag.
 */
#include "ruutix/listing/slot_tags.h"

#include <string.h>

#include "ruutix/text/bounded_text.h"

namespace ruutix {

const SlotTags kTableSlotTags;

const char* SlotTags::Tag(int slot) const {
  if (slot >= 1 && slot <= kLastPosition) return kChannelTable[slot];
  // Slot 110 is extra 0; slot 0 gives -110 and so the empty string.
  int extra = slot - kChannelPositions;
  return extra >= 0 && extra < extra_count_ ? extra_[extra] : "";
}

int SlotTags::SlotOfTag(const char* tag) const {
  int p = PositionOfTag(tag);
  if (p != 0) return p;
  for (int i = 0; i < extra_count_; ++i)
    if (strcmp(extra_[i], tag) == 0) return kChannelPositions + i;
  return 0;
}

bool SlotTags::Add(const char* tag) {
  size_t length = strlen(tag);
  if (length < 3 || length >= kExtraTagBytes || tag[0] != '[' || tag[length - 1] != ']' ||
      memchr(tag + 1, ']', length - 2) != nullptr)
    return false;
  // Looked up before the capacity check, so a tag already held succeeds even when all 64 extra
  // slots are taken.
  if (SlotOfTag(tag) != 0) return true;
  if (extra_count_ == kExtraSlotCount) return false;
  CopyText(extra_[extra_count_++], kExtraTagBytes, tag);
  return true;
}

}  // namespace ruutix
