// Decoding of the HTML character entities that the listings site writes in
// programme titles.
#pragma once

#include <stddef.h>

namespace ruutix {

// Replaces, in place and in this order, "&nbsp;" (removed), "&#039;",
// "&#229;", "&#228;", "&#246;", "&#196;", "&#233;", "&amp;" and "&quot;" by
// their Windows-1252 characters, each with ReplaceAll, so "&amp;amp;" ends as
// "&" while "&amp;#228;" ends as "&#228;". `text` has `capacity` bytes;
// `scratch` is ReplaceAll's work area.
void DecodeEntities(char* text, size_t capacity, char* scratch, size_t scratch_capacity);

}  // namespace ruutix
