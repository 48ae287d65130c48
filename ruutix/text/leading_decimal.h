// Reading a number the way the plug-in's texts are read back: leading
// blanks, one optional sign, then the digits up to the first other
// character.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace ruutix {

// The decimal value at the start of `text`, looking at no more than
// `max_length` characters (and none past the terminating zero). Blanks are
// the space and '\t' to '\r'. No digits give 0. The value is clamped to
// [-2147483647, 2147483647] instead of overflowing.
long LeadingDecimal(const char* text, size_t max_length = SIZE_MAX);

}  // namespace ruutix
