#include "ruutix/refresh/needle_finder.h"

#include <string.h>

namespace ruutix {

namespace {

// The place in `needle` to scan for: '=' or '<' are rarer in a listing
// page than letters, so fewer false starts are compared.
size_t AnchorOf(const char* needle) {
  if (const char* eq = strchr(needle, '=')) return static_cast<size_t>(eq - needle);
  if (const char* lt = strchr(needle, '<')) return static_cast<size_t>(lt - needle);
  return 0;
}

}  // namespace

long FindNeedle(const char* text, long from, size_t end, const char* needle) {
  const size_t n = strlen(needle);
  if (from < 0 || static_cast<size_t>(from) + n > end) return -1;
  const size_t anchor = AnchorOf(needle);
  const char key = needle[anchor];
  const char* p = text + from + anchor;
  const char* last = text + end - (n - 1 - anchor);  // anchors of candidates that fit
  while (p < last) {
    p = static_cast<const char*>(memchr(p, key, static_cast<size_t>(last - p)));
    if (!p) return -1;
    const char* start = p - anchor;
    if (start[0] == needle[0] && start[n - 1] == needle[n - 1] && memcmp(start, needle, n) == 0)
      return static_cast<long>(start - text);
    ++p;
  }
  return -1;
}

}  // namespace ruutix
