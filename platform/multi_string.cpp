#include <string.h>

#include "platform/registry.h"

namespace platform {

bool CopyMultiString(const char* stored, size_t size, char* out, size_t capacity) {
  size_t used = 0;  // bytes of `out` taken, [0, capacity - 1]
  size_t at = 0;
  while (at < size && stored[at] != '\0') {
    const void* zero = memchr(stored + at, '\0', size - at);
    size_t length = zero ? static_cast<const char*>(zero) - (stored + at) : size - at;
    // The text, its zero, and the list's last zero must fit.
    if (used + length + 2 > capacity) {
      out[0] = out[1] = '\0';
      return false;
    }
    memcpy(out + used, stored + at, length);
    used += length;
    out[used++] = '\0';
    at += length + 1;
  }
  out[used] = '\0';
  if (used == 0) out[1] = '\0';
  return true;
}

}  // namespace platform
