// Plain scans of a listing page, the floors the benchmarks measure against.
#pragma once

#include <string.h>

#include <string>

namespace bench {

// memmem through every cell opening's common start, "<td class=\"".
inline size_t CountCellOpenings(const std::string& text) {
  static const char kNeedle[] = "<td class=\"";
  size_t found = 0;
  const char* p = text.data();
  const char* end = p + text.size();
  while (const void* hit = memmem(p, static_cast<size_t>(end - p), kNeedle, sizeof kNeedle - 1)) {
    ++found;
    p = static_cast<const char*>(hit) + 1;
  }
  return found;
}

}  // namespace bench
