// Placeholder stages until the refresh and formatting stages land.
#include "ruutix/listing.h"
#include "ruutix/state.h"

namespace ruutix {

const char* RunListing(const char*, const char*, const char*, const char*, const char*) {
  return g_buffers.ResultText;
}

const char* ProgressBarText(const char*) { return g_buffers.NotFoundText; }

}  // namespace ruutix
