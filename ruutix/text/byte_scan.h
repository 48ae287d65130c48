// Byte scans of the scrape and of ReplaceAll. Two implementations with the
// same results: one over SSE2 registers, sixteen places a step, and a plain
// one over the C library's memchr; the build takes the first when the
// compiler targets SSE2.
#pragma once

#include <stddef.h>

namespace ruutix {

// The first occurrence of `needle` (`n` bytes, n >= 1) that starts at or
// after `from` and ends by `end`; null when none. Only [from, end) is read.
// `anchor` is the place in the needle of a byte the text seldom holds,
// which the plain scan looks for.
const char* FindBytes(const char* from, const char* end, const char* needle, size_t n,
                      size_t anchor);

// The first place in [from, end) that holds `byte` followed by `next` or
// `other_next`; null when none. *end is read (the text's terminating zero).
const char* FindByteBeforeEither(const char* from, const char* end, char byte, char next,
                                 char other_next);

}  // namespace ruutix
