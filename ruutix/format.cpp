// Placeholder until the formatting stage lands.
#include "ruutix/format.h"

namespace ruutix {

void FormatIfDue() {}

}  // namespace ruutix
