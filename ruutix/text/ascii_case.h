// ASCII letter case: A-Z against a-z, every other byte as it is. For the
// names and marks of protocols, pages and guides (URL schemes, languages,
// zone names), which are ASCII; a letter of
// Windows-1252 such as "Ä" is never folded here.
#pragma once

#include <stddef.h>

#include <string_view>

namespace ruutix {

inline char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether `text` begins with `lower_prefix` (in lower case) in any letter
// case. Reads `text` no further than its first byte that differs, so a
// zero-terminated text shorter than the prefix is safe.
inline bool StartsWithNoCase(const char* text, const char* lower_prefix) {
  for (; *lower_prefix != '\0'; ++text, ++lower_prefix)
    if (AsciiLower(*text) != *lower_prefix) return false;
  return true;
}

// Whether `a` and `b` are the same text in any letter case.
inline bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

}  // namespace ruutix
