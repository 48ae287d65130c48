#include "ruutix/text/replace_all.h"

#include <string.h>

#include <vector>

namespace ruutix {

namespace {

// One pass, left to right, over the original occurrences only.
bool ReplaceOnce(char* text, size_t capacity, const char* needle, const char* replacement,
                 char* scratch, size_t scratch_capacity) {
  size_t needle_length = strlen(needle);
  size_t replacement_length = strlen(replacement);
  size_t limit = (capacity < scratch_capacity ? capacity : scratch_capacity) - 1;
  size_t w = 0;
  bool complete = true;
  const char* r = text;
  while (*r != '\0') {
    const char* found = strstr(r, needle);
    size_t keep = found ? static_cast<size_t>(found - r) : strlen(r);
    size_t n = keep < limit - w ? keep : limit - w;
    memcpy(scratch + w, r, n);
    w += n;
    if (n < keep) { complete = false; break; }
    if (!found) break;
    n = replacement_length < limit - w ? replacement_length : limit - w;
    memcpy(scratch + w, replacement, n);
    w += n;
    if (n < replacement_length) { complete = false; break; }
    r = found + needle_length;
  }
  memcpy(text, scratch, w);
  text[w] = '\0';
  return complete;
}

}  // namespace

bool ReplaceAll(char* text, size_t capacity, const char* needle, const char* replacement,
                char* scratch, size_t scratch_capacity) {
  if (capacity == 0 || scratch_capacity == 0 || needle[0] == '\0') return true;
  if (strstr(replacement, needle) != nullptr) {
    return ReplaceOnce(text, capacity, needle, replacement, scratch, scratch_capacity);
  }
  if (strstr(text, needle) == nullptr) return true;

  // The result is built in scratch[0, w), which never holds an occurrence.
  // The leftmost occurrence of the whole changed text is the first one to
  // end (they all have the same length), so characters are pushed in order
  // and an occurrence is removed as soon as the pushed text ends with it;
  // then the replacement is read next, followed by what was still unread.
  // Pending replacement reads form a stack, since a replacement can complete
  // an occurrence before it has been read whole. Replacement characters and
  // the needle length - 1 input characters after them are pushed one at a
  // time (an occurrence may straddle them); the rest of the input goes in
  // runs up to its next occurrence.
  const size_t needle_length = strlen(needle);
  const size_t replacement_length = strlen(replacement);
  const char last = needle[needle_length - 1];
  const size_t limit = (capacity < scratch_capacity ? capacity : scratch_capacity) - 1;

  // Offsets into `replacement` still to be read, innermost last.
  std::vector<size_t> pending;

  // Each replacement removes a needle; the bound stops rule sets that would
  // rewrite for ever within the capacity.
  size_t budget = 8 * (limit + 1) + 1024;
  size_t w = 0;
  // Input characters at the end of scratch[0, w), in a row: [0, w].
  size_t input_run = 0;
  const char* r = text;
  bool complete = true;
  for (;;) {
    if (pending.empty() && (input_run + 1 >= needle_length || input_run == w)) {
      // No occurrence can begin before the last needle length - 1 input
      // characters pushed, so the next one is found in the input itself.
      size_t back = input_run < needle_length - 1 ? input_run : needle_length - 1;
      const char* found = strstr(r - back, needle);
      size_t run = found ? (found >= r ? static_cast<size_t>(found - r) : 0) : strlen(r);
      size_t n = run < limit - w ? run : limit - w;
      memcpy(scratch + w, r, n);
      w += n;
      r += n;
      input_run += n;
      if (n < run) { complete = false; break; }
      if (!found) break;
      w -= static_cast<size_t>(r - found);  // the part already pushed
      r = found + needle_length;
      input_run = 0;
      if (budget-- == 0) { complete = false; break; }
      pending.push_back(0);
      continue;
    }
    char c;
    if (!pending.empty()) {
      size_t& k = pending.back();
      if (k == replacement_length) { pending.pop_back(); continue; }
      c = replacement[k++];
      input_run = 0;
    } else {
      if (*r == '\0') break;
      c = *r++;
      ++input_run;
    }
    if (w == limit) { complete = false; break; }
    scratch[w++] = c;
    if (c == last && w >= needle_length &&
        memcmp(scratch + w - needle_length, needle, needle_length) == 0) {
      w -= needle_length;
      input_run = 0;
      if (budget-- == 0) { complete = false; break; }
      pending.push_back(0);
    }
  }
  memcpy(text, scratch, w);
  text[w] = '\0';
  return complete;
}

}  // namespace ruutix
