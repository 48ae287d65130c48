// ListingSettings from RunMeInBackground's five parameters, and the choice
// of channel slots and pages from the layout.
#ifndef RUUTIX_LISTING_SETTINGS_H
#define RUUTIX_LISTING_SETTINGS_H

namespace ruutix {

// The row template when the parameter is empty, and the layout likewise.
extern const char kDefaultRowTemplate[];
extern const char kDefaultLayout[];

// Decimal value as the settings read it: leading blanks, one sign, the
// digits up to the first other character; no digits give 0. Clamped to the
// 32-bit range instead of overflowing.
long DecimalValue(const char* text);

// Fills g_buffers.RowCount, FileOutput, RowTemplate and Layout, each cut to
// its capacity. Preconditions: state loaded; arguments not null.
void ReadListingSettings(const char* row_count, const char* file_output, const char* links,
                         const char* row_template, const char* layout);

// Sets g_buffers.Selected for positions 1..109 from g_buffers.Layout, and
// the g_page_needed flag of each page that holds a selected position.
void SelectChannels();

}  // namespace ruutix

#endif
