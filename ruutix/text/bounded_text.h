// Zero-terminated texts in buffers of fixed capacity: copies and appends
// that never write past the capacity. A capacity counts bytes and includes
// the terminating zero, so a buffer of N bytes holds at most N - 1
// characters.
#pragma once

#include <stddef.h>
#include <string.h>

#include <string_view>

#include "ruutix/text/short_moves.h"

namespace ruutix {

// Copies `length` bytes from `from` into `out` (capacity >= 1), cut to
// capacity - 1, and ends the text there. Returns the length written.
size_t CopyBytes(char* out, size_t capacity, const char* from, size_t length);

// The same for a zero-terminated text.
size_t CopyText(char* out, size_t capacity, const char* text);

// How many characters of `text` (of `length` characters) to keep when only
// `room` fit: all of them when they fit, else `room`, or one less when the
// cut would fall inside a host mark ("%b" a line break, "%l" a link), so a
// cut text never ends in a lone "%".
size_t WholeMarkCut(const char* text, size_t length, size_t room);

// A text built piece by piece in a buffer of fixed capacity. Once a piece
// has been cut, nothing more is added: the text ends where it was cut.
class TextBuilder {
 public:
  // Starts the empty text in `buffer` (capacity >= 1).
  TextBuilder(char* buffer, size_t capacity) : buffer_(buffer), capacity_(capacity) {
    buffer_[0] = '\0';
  }

  const char* text() const { return buffer_; }
  size_t length() const { return length_; }
  // Whether a piece has been cut.
  bool cut() const { return cut_; }
  // Characters that can still be added.
  size_t Room() const { return cut_ ? 0 : capacity_ - 1 - length_; }

  // Appends as much of `piece` as fits; false when it was cut.
  bool Append(std::string_view piece) {
    return Add(piece, piece.size() <= Room() ? piece.size() : Room());
  }

  // The same, but a cut never falls inside a "%b" or "%l" (WholeMarkCut).
  bool AppendWholeMarks(std::string_view piece) {
    return Add(piece, WholeMarkCut(piece.data(), piece.size(), Room()));
  }

 private:
  bool Add(std::string_view piece, size_t n) {
    MoveBytes(buffer_ + length_, piece.data(), n);
    length_ += n;
    buffer_[length_] = '\0';
    if (n < piece.size()) cut_ = true;
    return !cut_;
  }

  char* buffer_;
  size_t capacity_;
  size_t length_ = 0;
  bool cut_ = false;
};

}  // namespace ruutix
