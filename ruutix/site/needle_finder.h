// Searches for one needle through one cell text, as the scrape makes them.
#pragma once

#include <stddef.h>
#include <string.h>

#include "ruutix/text/byte_scan.h"

namespace ruutix {

// The place in `needle` to scan for: the byte of it that a listing page
// holds fewest of (the bytes of the scrape's needles, rarest first), so
// fewer false starts are compared.
inline size_t AnchorOf(const char* needle) {
  static const char kRarestFirst[] = "gfdvmc=<h";
  for (const char* c = kRarestFirst; *c; ++c)
    if (const char* at = strchr(needle, *c)) return static_cast<size_t>(at - needle);
  return 0;
}

// The answer found last is kept: it stays the answer for any later start up
// to it, so a run of blocks that share one far "</div>" (or lack a link)
// searches each stretch of the text once, not once per block.
class NeedleFinder {
 public:
  NeedleFinder(const char* text, size_t length, const char* needle)
      : text_(text),
        length_(length),
        needle_(needle),
        needle_length_(strlen(needle)),
        anchor_(AnchorOf(needle)) {}

  // First occurrence at or after `from` that starts before `before` (and
  // ends by the text's end); -1 when none.
  long Find(long from, long before) {
    if (from < 0 || from >= before) return -1;
    if (!(searched_ && from >= searched_from_ && (found_ < 0 || found_ >= from))) {
      searched_ = true;
      searched_from_ = from;
      const char* found =
          static_cast<size_t>(from) + needle_length_ > length_
              ? nullptr
              : FindBytes(text_ + from, text_ + length_, needle_, needle_length_, anchor_);
      found_ = found ? static_cast<long>(found - text_) : -1;
    }
    return found_ >= 0 && found_ < before ? found_ : -1;
  }

 private:
  const char* text_;
  size_t length_;
  const char* needle_;
  size_t needle_length_;
  size_t anchor_;
  bool searched_ = false;
  long searched_from_ = 0;
  long found_ = -1;  // first occurrence at or after searched_from_
};

}  // namespace ruutix
