// A guide's text as a listing row shows it: UTF-8, given in pieces, becomes
// Windows-1252 (a character Windows-1252 lacks becomes its letter without
// marks, or "?"), every run of blanks and line breaks one blank, none at
// either end, cut at the capacity before a whole letter.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "ruutix/listing/capacities.h"

namespace ruutix {

// The Windows-1252 bytes (1 to 4) of code point `code` into `out`; returns
// how many.
size_t Cp1252Of(uint32_t code, char out[4]);

class GuideText {
 public:
  // With its zero: the room a title has in a listing row.
  static const size_t kCapacity = kTitleTextBytes;

  GuideText() { Clear(); }
  void Clear();
  // The next piece of UTF-8; a sequence may be split between pieces.
  void Append(const char* utf8, size_t length);

  const char* text() const { return text_; }
  size_t length() const { return length_; }
  // Whether any character came that is not a blank (before conversion).
  bool has_non_blank() const { return has_non_blank_; }

 private:
  void Put(uint32_t code);

  char text_[kCapacity];
  size_t length_;
  bool blank_pending_;
  bool full_;  // a letter did not fit: nothing more is taken
  bool has_non_blank_;
  uint32_t partial_;    // the code point of a sequence not yet complete
  int partial_needed_;  // its continuation bytes still to come
};

}  // namespace ruutix
