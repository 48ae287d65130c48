/*
 * Turns the caller's raw texts into cut, defaulted settings in g_buffers, then marks the channel
 * slots and pages that the layout asks for. ReadListingSettings has to run before SelectChannels,
 * which searches the stored Layout rather than the argument, so a tag lost in the cut is not
 * selected.
 */
#include "ruutix/listing_settings.h"

#include <string.h>

#include "ruutix/channels.h"
#include "ruutix/state.h"

namespace ruutix {

const char kDefaultRowTemplate[] = "[aika] [ohjelma]";
const char kDefaultLayout[] = "[yle1]%b[yle2]%b[mtv3]%b[nelonen]%b[subtv]";

namespace {

const char kDefaultRowCount[] = "3";
const char kLinkEnding[] = "[linkki]%b";
const char kPlainEnding[] = "%b";

// Only the first character counts, so "k", "K" and "kyllä" all mean yes.
bool IsYes(const char* text) { return text[0] == 'k' || text[0] == 'K'; }

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

long DecimalValue(const char* text) {
  const long long kLimit = 2147483647LL;
  while (IsBlank(*text)) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  long long value = 0;  // [0, kLimit]
  for (; *text >= '0' && *text <= '9'; ++text) {
    // Clamping after each digit keeps value at or below 2147483647 before the next multiplication,
    // so the 64-bit product cannot overflow however many digits follow.
    if (value < kLimit) value = value * 10 + (*text - '0');
    if (value > kLimit) value = kLimit;
  }
  return static_cast<long>(negative ? -value : value);
}

void ReadListingSettings(const char* row_count, const char* file_output, const char* links,
                         const char* row_template, const char* layout) {
  // The count is judged after the cut, so the stored text never reads as 0.
  CopyText(g_buffers.RowCount, kRowCountBytes, row_count);
  // Text without leading digits, such as "abc", also reads as 0 and becomes "3"; a negative count
  // is kept.
  if (DecimalValue(g_buffers.RowCount) == 0)
    CopyText(g_buffers.RowCount, kRowCountBytes, kDefaultRowCount);

  CopyText(g_buffers.FileOutput, kFileOutputBytes, IsYes(file_output) ? "k" : "e");

  // The template is cut before its ending is appended, so every row the
  // template makes still ends in a line break.
  const char* ending = IsYes(links) ? kLinkEnding : kPlainEnding;
  size_t room = kRowTemplateBytes - strlen(ending);
  size_t length = CopyText(g_buffers.RowTemplate, room,
                           row_template[0] != '\0' ? row_template : kDefaultRowTemplate);
  CopyText(g_buffers.RowTemplate + length, kRowTemplateBytes - length, ending);

  CopyText(g_buffers.Layout, kLayoutBytes, layout[0] != '\0' ? layout : kDefaultLayout);
}

void SelectChannels() {
  for (int p = 1; p <= kLastPosition; ++p) {
    // The closing bracket is part of the tag, so "[mtv3max]" in the layout does not also select
    // "[mtv3]".
    bool selected = strstr(g_buffers.Layout, ChannelTable[p]) != nullptr;
    g_buffers.Selected[p] = selected ? '1' : '0';
    if (selected) g_page_needed[PlaceOfPosition(p).page_index] = 1;
  }
}

}  // namespace ruutix
