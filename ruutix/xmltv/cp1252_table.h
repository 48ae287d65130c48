// The characters beyond Latin-1 that a guide's text keeps in Windows-1252,
// generated at build time (tools/make_cp1252_table.py): the code point and
// the one to four Windows-1252 bytes it becomes, sorted by code point.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace ruutix {

struct Cp1252Letter {
  uint32_t code;
  char text[5];
};

extern const Cp1252Letter kCp1252Letters[];
extern const size_t kCp1252LetterCount;

}  // namespace ruutix
