#include "ruutix/listing/listing_settings.h"

#include <string.h>

#include "ruutix/text/bounded_text.h"
#include "ruutix/text/leading_decimal.h"

namespace ruutix {

const char kDefaultRowTemplate[] = "[aika] [ohjelma]";
const char kDefaultLayout[] = "[yle1]%b[yle2]%b[mtv3]%b[nelonen]%b[subtv]";

namespace {

const char kDefaultRowCount[] = "3";
const char kLinkEnding[] = "[linkki]%b";
const char kPlainEnding[] = "%b";

bool IsYes(const char* text) { return text[0] == 'k' || text[0] == 'K'; }

}  // namespace

ListingSettings ReadListingSettings(const char* row_count, const char* file_output,
                                    const char* links, const char* row_template,
                                    const char* layout, const SlotTags* tags) {
  ListingSettings settings;
  // The count is judged after the cut, so the stored text never reads as 0.
  CopyText(settings.row_count, kRowCountBytes, row_count);
  if (LeadingDecimal(settings.row_count) == 0)
    CopyText(settings.row_count, kRowCountBytes, kDefaultRowCount);

  CopyText(settings.file_output, kFileOutputBytes, IsYes(file_output) ? "k" : "e");

  // The template is cut before its ending is appended, so every row the
  // template makes still ends in a line break.
  const char* ending = IsYes(links) ? kLinkEnding : kPlainEnding;
  size_t room = kRowTemplateBytes - strlen(ending);
  size_t length = CopyText(settings.row_template, room,
                           row_template[0] != '\0' ? row_template : kDefaultRowTemplate);
  CopyText(settings.row_template + length, kRowTemplateBytes - length, ending);

  CopyText(settings.layout, kLayoutBytes, layout[0] != '\0' ? layout : kDefaultLayout);
  settings.channels = SelectChannels(settings.layout, tags);
  return settings;
}

}  // namespace ruutix
