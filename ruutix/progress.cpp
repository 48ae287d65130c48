// Placeholder until the progress bar lands.
#include "ruutix/listing.h"
#include "ruutix/state.h"

namespace ruutix {

const char* ProgressBarText(const char*) { return g_buffers.NotFoundText; }

}  // namespace ruutix
