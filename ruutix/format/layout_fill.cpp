#include "ruutix/format/layout_fill.h"

#include <string.h>

#include <string_view>

namespace ruutix {

namespace {

// The first selected slot whose tag begins at `text`; 0 for none. (No tag
// holds a "]" before its end, so at most one tag text can begin there; a
// tag in two slots belongs to the earlier.)
int SelectedTagAt(const char* text, const ChannelSelection& channels, const SlotTags& tags) {
  if (text[0] != '[') return 0;
  for (int p = 1; p <= tags.LastSlot(); ++p) {
    if (!channels.selected[p]) continue;
    const char* tag = tags.Tag(p);
    if (strncmp(text, tag, strlen(tag)) == 0) return p;
  }
  return 0;
}

}  // namespace

void FillLayout(const char* layout, const ChannelSelection& channels, const SlotTags& tags,
                SlotRowsFn rows_of, void* context, char* rows, size_t rows_capacity,
                TextBuilder* out) {
  const char* run = layout;  // start of the layout text not yet copied
  for (const char* c = layout; *c != '\0' && !out->cut();) {
    int p = SelectedTagAt(c, channels, tags);
    if (p == 0) {
      ++c;
      continue;
    }
    out->AppendWholeMarks({run, static_cast<size_t>(c - run)});
    rows[0] = '\0';
    rows_of(context, p, rows, rows_capacity);
    out->AppendWholeMarks(rows);
    c += strlen(tags.Tag(p));
    run = c;
  }
  out->AppendWholeMarks(run);
}

}  // namespace ruutix
