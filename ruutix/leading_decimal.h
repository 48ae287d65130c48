// Reading a number the way the plug-in's texts are read back: leading blanks,
// one optional sign, then the digits up to the first other character.
#ifndef RUUTIX_LEADING_DECIMAL_H
#define RUUTIX_LEADING_DECIMAL_H

#include <stddef.h>

namespace ruutix {

// The decimal value at the start of `text`, looking at no more than
// `max_length` characters (and none past the terminating zero). No digits
// give 0. Preconditions: max_length <= 18, so the value cannot overflow.
long LeadingDecimal(const char* text, size_t max_length);

}  // namespace ruutix

#endif
