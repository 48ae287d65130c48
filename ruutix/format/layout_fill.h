// The layout with each selected slot's rows in place of its tags:
//
//   layout "[yle1]%b[foo]", rows of [yle1] "20:30 Uutiset%b"
//   -> "20:30 Uutiset%b%b[foo]"
//
// It stands in for one ReplaceAll per selected slot in slot order, with the
// tags looked for in the layout's own text only: rows put in place (a title
// "[mtv3] #24", say), and text that meets across them, are never searched
// for tags again.
#pragma once

#include <stddef.h>

#include "ruutix/listing/channels.h"
#include "ruutix/listing/slot_tags.h"
#include "ruutix/text/bounded_text.h"

namespace ruutix {

// Writes the rows of selected slot `slot` into `rows` as a text (capacity
// bytes, at least 1).
using SlotRowsFn = void (*)(void* context, int slot, char* rows, size_t capacity);

// Appends the filled layout to `out`; `rows` (rows_capacity bytes) is the
// work area each slot's rows are written into. A tag selected in two slots
// takes the earlier slot's rows. Once a piece has been cut at the
// capacity (never inside a "%b"), nothing more is added.
void FillLayout(const char* layout, const ChannelSelection& channels, const SlotTags& tags,
                SlotRowsFn rows_of, void* context, char* rows, size_t rows_capacity,
                TextBuilder* out);

}  // namespace ruutix
