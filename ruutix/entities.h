// Decoding of the HTML character entities that the listings site writes in
// programme titles.
#ifndef RUUTIX_ENTITIES_H
#define RUUTIX_ENTITIES_H

#include <stddef.h>

namespace ruutix {

// Replaces, in place and in this order, "&nbsp;" (removed), "&#039;",
// "&#229;", "&#228;", "&#246;", "&#196;", "&#233;", "&amp;" and "&quot;" by
// their Windows-1252 characters, each with ReplaceAll, so "&amp;amp;" ends as
// "&" while "&amp;#228;" ends as "&#228;". `text` has `capacity` bytes.
void DecodeEntities(char* text, size_t capacity);

}  // namespace ruutix

#endif
