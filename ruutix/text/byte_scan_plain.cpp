/*
 * Both scans let memchr jump to the next candidate byte, then check the bytes around it and resume
 * one place further on when they do not match.
 */
#include <string.h>

#include "ruutix/text/byte_scan.h"

namespace ruutix {

const char* FindBytes(const char* from, const char* end, const char* needle, size_t n,
                      size_t anchor) {
  if (from > end || static_cast<size_t>(end - from) < n) return nullptr;
  const char key = needle[anchor];
  const char* p = from + anchor;
  // Exclusive bound: with 10 bytes, n 4 and anchor 1 it is from + 8, so anchors 1 to 7 stand for
  // starts 0 to 6.
  const char* const last = end - (n - 1 - anchor);  // anchors of starts that fit
  while (p < last) {
    p = static_cast<const char*>(memchr(p, key, static_cast<size_t>(last - p)));
    if (!p) return nullptr;
    const char* start = p - anchor;
    if (start[0] == needle[0] && start[n - 1] == needle[n - 1] && memcmp(start, needle, n) == 0)
      return start;
    ++p;
  }
  return nullptr;
}

const char* FindByteBeforeEither(const char* from, const char* end, char byte, char next,
                                 char other_next) {
  while (from < end) {
    const char* at = static_cast<const char*>(memchr(from, byte, static_cast<size_t>(end - from)));
    if (!at) return nullptr;
    if (at[1] == next || at[1] == other_next) return at;
    from = at + 1;
  }
  return nullptr;
}

}  // namespace ruutix
