// Searches for one needle through one cell text, as the scrape makes them.
#pragma once

#include <stddef.h>

namespace ruutix {

// First occurrence of `needle` (not empty) that starts at or after `from`
// and ends by `end` (the text's length); -1 when none.
long FindNeedle(const char* text, long from, size_t end, const char* needle);

// The answer found last is kept: it stays the answer for any later start up
// to it, so a run of blocks that share one far "</div>" (or lack a link)
// searches each stretch of the text once, not once per block.
class NeedleFinder {
 public:
  NeedleFinder(const char* text, size_t length, const char* needle)
      : text_(text), length_(length), needle_(needle) {}

  // First occurrence at or after `from` that starts before `before`; -1
  // when none.
  long Find(long from, long before) {
    if (from < 0 || from >= before) return -1;
    if (!(searched_ && from >= searched_from_ && (found_ < 0 || found_ >= from))) {
      searched_ = true;
      searched_from_ = from;
      found_ = FindNeedle(text_, from, length_, needle_);
    }
    return found_ >= 0 && found_ < before ? found_ : -1;
  }

 private:
  const char* text_;
  size_t length_;
  const char* needle_;
  bool searched_ = false;
  long searched_from_ = 0;
  long found_ = -1;  // first occurrence at or after searched_from_
};

}  // namespace ruutix
