// ReplaceAll: every occurrence of a needle replaced, including those that
// replacements make, in a text of fixed capacity.
#pragma once

#include <stddef.h>

namespace ruutix {

// Replaces, in place, the first occurrence of `needle` with `replacement`,
// then the first occurrence in the changed text, and so on until none is
// left, so a replacement can complete a new occurrence ("&amp;amp;" becomes
// "&" when "&amp;" is replaced by "&").
//
// It gives the result of searching again from the start after each
// replacement in one search pass over the text: after a replacement only
// the last needle length - 1 characters before its end can begin a new
// occurrence. The result is built in `text` itself when the replacement is
// no longer than the needle, else in `scratch` from the first occurrence on
// (in a short text the occurrences are replaced in place one after
// another, until one would end inside a replacement: for a few apart, that
// is the whole work).
//
// When `replacement` holds `needle` itself, repeating would never end:
// then each occurrence of the original text is replaced once, left to right.
//
// `text` has `capacity` bytes; a result longer than capacity - 1 (or than
// the scratch area) is cut there. Returns false when the result was cut.
bool ReplaceAll(char* text, size_t capacity, const char* needle, const char* replacement,
                char* scratch, size_t scratch_capacity);

}  // namespace ruutix
