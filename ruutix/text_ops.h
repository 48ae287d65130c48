// Text operations on zero-terminated texts, shared by the refresh and the
// formatting stages. Positions count from 0.
#ifndef RUUTIX_TEXT_OPS_H
#define RUUTIX_TEXT_OPS_H

#include <stddef.h>

namespace ruutix {

// Position of the first occurrence of `needle` in `text` at or after
// `start`; -1 when there is none, when `start` is negative or at or past the
// end of `text`, or when `needle` is empty.
long FindFrom(long start, const char* text, const char* needle);

// At most `length` characters of `text` from `start` on (fewer when the text
// ends first) into `out`, cut to its capacity. Returns the length written.
size_t SubText(const char* text, long start, long length, char* out, size_t out_capacity);

// How many characters of `text` (of `length` characters) to keep when only
// `room` fit: all of them when they fit, else `room`, or one less when the
// cut would fall inside a host mark ("%b" a line break, "%l" a link), so a
// cut text never ends in a lone "%".
size_t WholeMarkCut(const char* text, size_t length, size_t room);

// Replaces, in place, the first occurrence of `needle` with `replacement`,
// then the first occurrence in the changed text, and so on until none is
// left, so a replacement can complete a new occurrence ("&amp;amp;" becomes
// "&" when "&amp;" is replaced by "&").
//
// It gives the result of searching again from the start after each
// replacement in time linear in the text: the text is rebuilt once in
// `scratch`, and after a replacement only the last needle length - 1
// characters before it can begin a new occurrence.
//
// When `replacement` holds `needle` itself, repeating would never end:
// then each occurrence of the original text is replaced once, left to right.
//
// `text` has `capacity` bytes; a result longer than capacity - 1 (or than
// the scratch area) is cut there. Returns false when the result was cut.
bool ReplaceAll(char* text, size_t capacity, const char* needle, const char* replacement,
                char* scratch, size_t scratch_capacity);

// The same with ScratchText as the work area. Preconditions: state loaded.
bool ReplaceAll(char* text, size_t capacity, const char* needle, const char* replacement);

}  // namespace ruutix

#endif
