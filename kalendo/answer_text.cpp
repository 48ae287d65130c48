/*
 * Measures each part before copying it, so nothing is written past the buffer.
 */
#include "kalendo/answer_text.h"

#include <string.h>

namespace kalendo {

const char* JoinAnswer(char* out, size_t capacity, std::initializer_list<const char*> parts) {
  size_t used = 0;
  for (const char* part : parts) {
    size_t length = strlen(part);
    // Equality fails too: the closing zero needs a byte.
    if (length >= capacity - used) {
      out[0] = '\0';
      return out;
    }
    memcpy(out + used, part, length);
    used += length;
  }
  out[used] = '\0';
  return out;
}

}  // namespace kalendo
