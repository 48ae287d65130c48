// '&' in records built from a guide. A guide's texts are already decoded,
// but the formatting pass decodes entities in the finished listing; so a
// guide's '&' is stored as a byte that no Windows-1252 character has, which
// the decoding leaves as it is, and turned back into '&' after it.
#pragma once

#include <string.h>

namespace ruutix {

inline constexpr char kGuideAmpersand = '\x81';

// The byte a guide text's `c` takes in a record.
inline char EncodeGuideAmpersand(char c) { return c == '&' ? kGuideAmpersand : c; }

// Turns every kGuideAmpersand of the zero-terminated `text` back into '&'.
inline void RestoreGuideAmpersands(char* text) {
  for (char* c = strchr(text, kGuideAmpersand); c; c = strchr(c + 1, kGuideAmpersand)) *c = '&';
}

}  // namespace ruutix
