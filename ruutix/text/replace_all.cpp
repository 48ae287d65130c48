#include "ruutix/text/replace_all.h"

#include <stdint.h>
#include <string.h>

#include <vector>

#include "ruutix/text/byte_scan.h"
#include "ruutix/text/short_moves.h"

namespace ruutix {

namespace {

// Texts up to this long have their first occurrence replaced in place
// (see ReplaceInPlace).
const size_t kShortText = 1024;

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

// Offsets into the replacement still to be read, innermost last. A few
// live in place; deeper nesting (a replacement completing an occurrence
// inside one still being read, again and again) spills to the heap.
class PendingReads {
 public:
  bool empty() const { return size_ == 0; }
  size_t& back() { return size_ <= kInline ? inline_[size_ - 1] : spilled_.back(); }
  void push() {
    if (size_ < kInline) inline_[size_] = 0;
    else spilled_.push_back(0);
    ++size_;
  }
  void pop() {
    if (size_ > kInline) spilled_.pop_back();
    --size_;
  }

 private:
  static const size_t kInline = 16;
  size_t inline_[kInline];
  std::vector<size_t> spilled_;
  size_t size_ = 0;
};

// The leftmost occurrence of `needle` (length n) that begins in the
// output's last `back` characters (back < n) and goes on into the unread
// input `r`: returns how many characters before the output's end it
// begins, or 0 when none does.
size_t StraddleStart(const char* out, size_t w, size_t back, const char* r, const char* needle,
                     size_t n) {
  for (size_t j = back; j > 0; --j) {
    const char* start = out + w - j;
    if (start[0] == needle[0] && r[0] == needle[j] && memcmp(start, needle, j) == 0 &&
        strncmp(r, needle + j, n - j) == 0)
      return j;
  }
  return 0;
}

// Whether `needle` (length n) occurs in the `length` bytes at `text`.
bool Holds(const char* text, size_t length, const char* needle, size_t n) {
  for (const char* end = text + length; static_cast<size_t>(end - text) >= n; ++text) {
    size_t starts = static_cast<size_t>(end - text) - (n - 1);
    text = static_cast<const char*>(memchr(text, needle[0], starts));
    if (!text) return false;
    if (memcmp(text, needle, n) == 0) return true;
  }
  return false;
}

// Each replacement removes a needle, but it may complete new ones: "ab" ->
// "ba" over a^n b^n takes n * n replacements, and whether a needle and its
// replacement ever stop rewriting is no simple matter to decide. So a pass
// makes at most this many replacements per byte of the capacity, plus
// kExtraReplacements, and its work stays linear in the capacity; past that
// it stops and reports the result as cut.
const size_t kReplacementsPerByte = 8;
const size_t kExtraReplacements = 1024;

// The pass over the whole text from its leftmost occurrence.
//
// The result is built in out[0, w), which never holds an occurrence. The
// leftmost occurrence of the whole changed text is the first one to end
// (they all have the same length): with no replacement being read it
// begins in the last needle length - 1 characters of the result and goes
// on into the unread input, or lies in the unread input, which goes into
// the result in runs up to there. Then the replacement is read next,
// followed by what was still unread. When an occurrence can end inside the
// replacement, its characters are pushed one at a time and an occurrence
// removed as soon as the pushed text ends with it; pending replacement
// reads form a stack, since a replacement can complete an occurrence
// before it has been read whole.
//
// A replacement no longer than the needle never makes the result longer
// than the input read so far, so the result is built in `text` itself,
// behind the reading position. A longer one is built in `scratch` and
// copied back, from the first occurrence on.
//
// Near the limit, everything after a replacement goes one character at a
// time, so a cut falls where it always fell: the input characters after a
// replacement too, up to needle length - 1 of them, before runs again.
class OnePass {
 public:
  // Preconditions: `first` is the leftmost occurrence in `text`, within the
  // limit; `replaced_before` replacements were made in the text already
  // (they count against the bound); `replacement` does not hold `needle`.
  OnePass(char* text, const char* first, const char* needle, size_t needle_length,
          const char* replacement, size_t replacement_length, char* scratch, size_t limit,
          size_t replaced_before)
      : text_(text),
        needle_(needle),
        n_(needle_length),
        replacement_(replacement),
        replacement_length_(replacement_length),
        last_(needle[needle_length - 1]),
        can_end_inside_(memchr(replacement, last_, replacement_length) != nullptr),
        in_place_(replacement_length <= needle_length),
        out_(in_place_ ? text : scratch),
        limit_(limit),
        w_(static_cast<size_t>(first - text)),
        low_(w_),
        r_(first + needle_length),
        budget_(kReplacementsPerByte * (limit + 1) + kExtraReplacements - 1 - replaced_before) {
    if (!in_place_) memcpy(scratch, text, w_);
  }

  // Runs the pass to its end; false when the result was cut.
  bool Run() {
    bool replaced = true;  // an occurrence was just removed at w_
    for (;;) {
      if (replaced) {
        replaced = false;
        input_run_ = 0;
        if (PutWholeReplacement()) continue;
        pending_.push();
      }
      if (pending_.empty() && w_ + 2 * n_ > limit_) near_limit_ = true;
      Step step = pending_.empty() && RunsAllowed() ? CopyRunToNext() : PushOne();
      if (step == kStop) break;
      replaced = step == kRemoved;
    }
    if (!in_place_ && w_ > low_) memcpy(text_ + low_, out_ + low_, w_ - low_);
    text_[w_] = '\0';
    return complete_;
  }

 private:
  enum Step { kGoOn, kRemoved, kStop };

  // After a replacement: writes it whole when no occurrence ends in it
  // (none in the result's last needle length - 1 characters and it), away
  // from the limit. False when it must be read one character at a time.
  bool PutWholeReplacement() {
    if (w_ + replacement_length_ + 2 * n_ > limit_) near_limit_ = true;
    if (near_limit_) return false;
    memcpy(out_ + w_, replacement_, replacement_length_);
    size_t from = w_ < n_ - 1 ? 0 : w_ - (n_ - 1);
    if (can_end_inside_ && Holds(out_ + from, w_ + replacement_length_ - from, needle_, n_))
      return false;
    w_ += replacement_length_;
    return true;
  }

  // Whether the unread input may go into the result in a run: always away
  // from the limit; near it, once the input characters at the result's end
  // are the ones an occurrence may begin in.
  bool RunsAllowed() const {
    return !near_limit_ || input_run_ + 1 >= n_ || input_run_ == w_;
  }

  // Copies the unread input up to the next occurrence, which begins in the
  // result's last needle length - 1 characters (away from the limit; near
  // it, only input characters are left there by then) or in the input, and
  // removes that occurrence.
  Step CopyRunToNext() {
    size_t tail = near_limit_ ? input_run_ : w_;
    size_t back = tail < n_ - 1 ? tail : n_ - 1;
    size_t straddle = StraddleStart(out_, w_, back, r_, needle_, n_);
    const char* found;
    size_t run;
    if (straddle > 0) {
      found = r_;
      run = 0;
    } else {
      found = strstr(r_, needle_);
      run = found ? static_cast<size_t>(found - r_) : strlen(r_);
    }
    size_t n = run < limit_ - w_ ? run : limit_ - w_;
    if (out_ + w_ != r_) memmove(out_ + w_, r_, n);
    w_ += n;
    r_ += n;
    input_run_ += n;
    if (n < run) return Cut();
    if (!found) return kStop;
    w_ -= straddle;  // the part already pushed
    if (w_ < low_) low_ = w_;
    r_ += n_ - straddle;
    return SpendOne() ? kRemoved : Cut();
  }

  // Pushes the next character, of the innermost pending replacement or else
  // of the input, and removes an occurrence the result then ends with.
  Step PushOne() {
    char c;
    if (!pending_.empty()) {
      size_t& k = pending_.back();
      if (k == replacement_length_) {
        pending_.pop();
        return kGoOn;
      }
      c = replacement_[k++];
      input_run_ = 0;
    } else {
      if (*r_ == '\0') return kStop;
      c = *r_++;
      ++input_run_;
    }
    if (w_ == limit_) return Cut();
    out_[w_++] = c;
    if (c != last_ || w_ < n_ || memcmp(out_ + w_ - n_, needle_, n_) != 0) return kGoOn;
    w_ -= n_;
    if (w_ < low_) low_ = w_;
    if (!SpendOne()) return Cut();
    // A finished read under the new one would only wait to be dropped.
    if (!pending_.empty() && pending_.back() == replacement_length_) pending_.pop();
    return kRemoved;
  }

  // Counts one replacement against the bound; false when none was left.
  bool SpendOne() { return budget_-- != 0; }

  Step Cut() {
    complete_ = false;
    return kStop;
  }

  char* const text_;
  const char* const needle_;
  const size_t n_;
  const char* const replacement_;
  const size_t replacement_length_;
  const char last_;
  const bool can_end_inside_;  // whether an occurrence can end inside the replacement
  const bool in_place_;
  char* const out_;
  const size_t limit_;
  size_t w_;    // the result's length
  size_t low_;  // out_[0, low_) has not changed since the start
  const char* r_;  // the unread input
  size_t budget_;
  PendingReads pending_;
  bool complete_ = true;
  bool near_limit_ = false;
  size_t input_run_ = 0;  // input characters at the end of out_[0, w_), in a row
};

// The pass over the whole text from its leftmost occurrence `first` (none:
// nothing to do), after `replaced_before` replacements made in it already.
bool ReplaceFrom(char* text, size_t capacity, const char* first, const char* needle,
                 size_t needle_length, const char* replacement, size_t replacement_length,
                 char* scratch, size_t scratch_capacity, size_t replaced_before) {
  // A replacement that holds the needle holds its last character too. It
  // is found before any replacement is made (one made in place is put back
  // when an occurrence ends inside it).
  if (replacement_length >= needle_length &&
      memchr(replacement, needle[needle_length - 1], replacement_length) != nullptr &&
      strstr(replacement, needle) != nullptr) {
    return ReplaceOnce(text, capacity, needle, replacement, scratch, scratch_capacity);
  }
  const size_t limit = (capacity < scratch_capacity ? capacity : scratch_capacity) - 1;
  if (!first) return true;
  // The text before the first occurrence stays as it is (cut at the limit).
  size_t head = static_cast<size_t>(first - text);
  if (head > limit) {
    text[limit] = '\0';
    return false;
  }
  OnePass pass(text, first, needle, needle_length, replacement, replacement_length, scratch,
               limit, replaced_before);
  return pass.Run();
}

// Whether the n bytes at `a` and at `b` (sizeof(Word) <= n <= twice
// that) are the same, as a first and a last word that may overlap.
template <typename Word>
bool SameEnds(const char* a, const char* b, size_t n) {
  Word a1, b1, a2, b2;
  memcpy(&a1, a, sizeof a1);
  memcpy(&b1, b, sizeof b1);
  memcpy(&a2, a + n - sizeof a2, sizeof a2);
  memcpy(&b2, b + n - sizeof b2, sizeof b2);
  return ((a1 ^ b1) | (a2 ^ b2)) == 0;
}

// Whether the n bytes at `a` and at `b` are the same. A needle is short:
// up to 16 bytes are compared without a call.
bool SameBytes(const char* a, const char* b, size_t n) {
  if (n < 4) {
    for (size_t i = 0; i < n; ++i)
      if (a[i] != b[i]) return false;
    return true;
  }
  if (n < 8) return SameEnds<uint32_t>(a, b, n);
  if (n <= 16) return SameEnds<uint64_t>(a, b, n);
  return memcmp(a, b, n) == 0;
}

// The leftmost occurrence of `needle` (length n) in the short text at
// `text`, which is `length` characters long. The places of the needle's
// last character are tried first, a few of them, since in a short text one
// of those is often the occurrence (and a run of its first character before
// it costs nothing); then the C library's search from there. A long needle
// goes to that search at once: it compares faster than a call per place.
const char* FindInShort(const char* text, size_t length, const char* needle, size_t n) {
  if (length < n) return nullptr;
  if (n > 16) return strstr(text, needle);
  const char last = needle[n - 1];
  const char* const end = text + length;
  const char* at = text + n - 1;  // where an occurrence may end, at the earliest
  for (int tries = 0; tries < 4; ++tries) {
    at = static_cast<const char*>(memchr(at, last, static_cast<size_t>(end - at)));
    if (!at) return nullptr;
    if (SameBytes(at - (n - 1), needle, n)) return at - (n - 1);
    ++at;
  }
  return strstr(at - (n - 1), needle);
}

// A short text well inside the limit has its occurrences replaced in place,
// one after another, as the search from the start would find them. The text
// before a replacement holds no occurrence, so that search would find the
// next one no earlier than needle length - 1 characters before the
// replacement, and it goes on from there. When none is left, that is the
// result. When the next one ends inside the replacement (which may hold
// the needle itself), that replacement is undone and the general pass makes
// the rest; so it does when the text grows too near the limit. Returns true
// when the result is made; else `*first` is the leftmost occurrence and
// `*replaced` how many were replaced.
bool ReplaceInPlace(char* text, size_t length, size_t limit, const char* needle,
                    size_t needle_length, const char* replacement, size_t replacement_length,
                    const char** first, size_t* replaced) {
  const size_t back = needle_length - 1;
  char* at = text + (*first - text);
  for (*replaced = 0;; ++*replaced) {
    if (length + replacement_length + 2 * needle_length > limit) {
      *first = at;
      return false;
    }
    const size_t head = static_cast<size_t>(at - text);
    const size_t tail = length - head - needle_length + 1;  // the zero included
    MoveBytes(at + replacement_length, at + needle_length, tail);
    MoveBytes(at, replacement, replacement_length);
    length = length - needle_length + replacement_length;
    const char* from = head < back ? text : at - back;
    const char* next = FindBytes(from, text + length, needle, needle_length, needle_length - 1);
    if (next == nullptr) return true;
    if (next + back < at + replacement_length) {
      // It ends inside the replacement: put the occurrence back.
      memmove(at + needle_length, at + replacement_length, tail);
      memcpy(at, needle, needle_length);
      *first = at;
      return false;
    }
    at = text + (next - text);
  }
}

}  // namespace

bool ReplaceAll(char* text, size_t capacity, const char* needle, const char* replacement,
                char* scratch, size_t scratch_capacity) {
  if (capacity == 0 || scratch_capacity == 0 || needle[0] == '\0') return true;
  const size_t length = strnlen(text, kShortText + 1);
  const size_t needle_length = strlen(needle);
  const bool short_text = length <= kShortText && scratch_capacity >= capacity;
  const char* first =
      short_text ? FindInShort(text, length, needle, needle_length) : strstr(text, needle);
  // Without an occurrence the text stays as it is; a text longer than the
  // scratch area may still need a cut, which the general pass makes.
  if (!first && scratch_capacity >= capacity) return true;
  const size_t replacement_length = strlen(replacement);
  size_t replaced = 0;
  if (short_text && ReplaceInPlace(text, length, capacity - 1, needle, needle_length,
                                   replacement, replacement_length, &first, &replaced))
    return true;
  return ReplaceFrom(text, capacity, first, needle, needle_length, replacement,
                     replacement_length, scratch, scratch_capacity, replaced);
}

}  // namespace ruutix
