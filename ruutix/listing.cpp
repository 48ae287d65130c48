/*
 * Refreshes before formatting, so one call can lay out records it has just fetched, and hands back
 * the shared buffer itself, not a copy.
 */
#include "ruutix/listing.h"

#include "ruutix/format.h"
#include "ruutix/refresh.h"
#include "ruutix/state.h"

namespace ruutix {

const char* RunListing(const char* row_count, const char* file_output, const char* links,
                       const char* row_template, const char* layout) {
  RefreshIfDue(row_count, file_output, links, row_template, layout);
  FormatIfDue();
  return g_buffers.ResultText;
}

}  // namespace ruutix
