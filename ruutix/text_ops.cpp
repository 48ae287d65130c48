#include "ruutix/text_ops.h"

#include <string.h>

#include <vector>

#include "ruutix/state.h"

namespace ruutix {

long FindFrom(long start, const char* text, const char* needle) {
  if (start < 0 || needle[0] == '\0') return -1;
  size_t length = strlen(text);
  if (static_cast<size_t>(start) >= length) return -1;
  const char* found = strstr(text + start, needle);
  return found ? static_cast<long>(found - text) : -1;
}

size_t SubText(const char* text, long start, long length, char* out, size_t out_capacity) {
  if (out_capacity == 0) return 0;
  out[0] = '\0';
  if (start < 0 || length <= 0) return 0;
  size_t text_length = strlen(text);
  if (static_cast<size_t>(start) >= text_length) return 0;
  size_t n = text_length - static_cast<size_t>(start);
  if (n > static_cast<size_t>(length)) n = static_cast<size_t>(length);
  if (n > out_capacity - 1) n = out_capacity - 1;
  memcpy(out, text + start, n);
  out[n] = '\0';
  return n;
}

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

  // The result is built in scratch[0, w), which never holds an occurrence:
  // characters are pushed one at a time, and when the pushed text ends with
  // the needle, that is the leftmost occurrence of the whole changed text
  // (every occurrence has the same length, so the first to end is the first
  // to begin). It is popped and the replacement is read next, followed by
  // what was still unread. Pending replacement reads form a stack, since a
  // replacement can complete an occurrence before it has been read whole.
  // Runs of unread text that cannot touch a replacement are copied whole.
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
  const char* r = text;
  // How many characters at the end of scratch are the unread text's own
  // characters just before r. Once they cover the last needle length - 1
  // characters of scratch, the next occurrence is the first one in the
  // unread text from that far back, and everything up to it is copied whole.
  size_t run = 0;
  bool complete = true;
  for (;;) {
    const size_t back = w < needle_length - 1 ? w : needle_length - 1;
    if (pending.empty() && run >= back) {
      const char* found = strstr(r - back, needle);
      if (!found) {
        size_t rest = strlen(r);
        size_t n = rest < limit - w ? rest : limit - w;
        memcpy(scratch + w, r, n);
        w += n;
        if (n < rest) complete = false;
        break;
      }
      // The occurrence ends past r: scratch itself never holds one.
      size_t k = static_cast<size_t>(found + needle_length - r);
      if (k > limit - w) {
        memcpy(scratch + w, r, limit - w);
        w = limit;
        complete = false;
        break;
      }
      memcpy(scratch + w, r, k);
      w += k - needle_length;
      r += k;
      run = 0;
      if (budget-- == 0) { complete = false; break; }
      pending.push_back(0);
      continue;
    }
    char c;
    if (!pending.empty()) {
      size_t& k = pending.back();
      if (k == replacement_length) { pending.pop_back(); continue; }
      c = replacement[k++];
      run = 0;
    } else {
      if (*r == '\0') break;
      c = *r++;
      ++run;
    }
    if (w == limit) { complete = false; break; }
    scratch[w++] = c;
    if (c == last && w >= needle_length &&
        memcmp(scratch + w - needle_length, needle, needle_length) == 0) {
      w -= needle_length;
      run = 0;
      if (budget-- == 0) { complete = false; break; }
      pending.push_back(0);
    }
  }
  memcpy(text, scratch, w);
  text[w] = '\0';
  return complete;
}

bool ReplaceAll(char* text, size_t capacity, const char* needle, const char* replacement) {
  return ReplaceAll(text, capacity, needle, replacement, g_buffers.ScratchText,
                    kScratchTextBytes);
}

}  // namespace ruutix
