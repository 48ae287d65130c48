/*
 * Cuts texts to fit fixed buffers: CopyText measures and hands over to CopyBytes, while
 * WholeMarkCut only computes a length.
 */
#include "ruutix/text/bounded_text.h"

namespace ruutix {

size_t CopyBytes(char* out, size_t capacity, const char* from, size_t length) {
  if (length > capacity - 1) length = capacity - 1;
  memcpy(out, from, length);
  out[length] = '\0';
  return length;
}

size_t CopyText(char* out, size_t capacity, const char* text) {
  return CopyBytes(out, capacity, text, strlen(text));
}

size_t WholeMarkCut(const char* text, size_t length, size_t room) {
  if (length <= room) return length;
  // With "ab%b" and room 3 the cut would split "%b", so 2 is returned.
  if (room > 0 && text[room - 1] == '%' && (text[room] == 'b' || text[room] == 'l'))
    return room - 1;
  return room;
}

}  // namespace ruutix
