// Placeholder until the refresh stage lands.
#include "ruutix/refresh.h"

namespace ruutix {

void RefreshIfDue(const char*, const char*, const char*, const char*, const char*) {}

}  // namespace ruutix
