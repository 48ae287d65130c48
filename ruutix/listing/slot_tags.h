// The tags of the channel slots: positions 1..109 carry the channel table's
// tags; in guide mode the channel map may name further tags, which get the
// slots after the table's, in the map's order.
#pragma once

#include <stddef.h>

#include "ruutix/listing/capacities.h"
#include "ruutix/listing/channels.h"

namespace ruutix {

class SlotTags {
 public:
  // The tag of slot `slot` (1..LastSlot()); "" for 0.
  const char* Tag(int slot) const;
  // The last slot in use: 109 plus the extra tags.
  int LastSlot() const { return kLastPosition + extra_count_; }
  // First slot whose tag equals `tag` byte for byte; 0 for none.
  int SlotOfTag(const char* tag) const;
  // Gives `tag` ("[name]", at most kExtraTagBytes - 1 characters) the next
  // free slot when no slot carries it yet. False when it is no bracketed
  // tag, too long, or every extra slot is taken; true when it has a slot.
  bool Add(const char* tag);

 private:
  char extra_[kExtraSlotCount][kExtraTagBytes] = {};
  int extra_count_ = 0;
};

// The table's tags only (site mode).
extern const SlotTags kTableSlotTags;

}  // namespace ruutix
