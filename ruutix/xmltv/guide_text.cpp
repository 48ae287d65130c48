#include "ruutix/xmltv/guide_text.h"

#include <algorithm>

#include "ruutix/xmltv/cp1252_table.h"

namespace ruutix {

namespace {

// Blanks and line breaks as the listings site folds them (the characters
// Python's str.split() splits at, among those Windows-1252 has).
bool IsBlank(unsigned char c) {
  // 0x85 is left out because in Windows-1252 that byte is the ellipsis; as a Unicode code it is a
  // blank.
  return c == ' ' || (c >= '\t' && c <= '\r') || (c >= 0x1C && c <= 0x1F) || c == 0xA0;
}

// White space as Unicode has it (what Python's str.strip() drops).
bool IsUnicodeBlank(uint32_t c) {
  return c == ' ' || (c >= '\t' && c <= '\r') || (c >= 0x1C && c <= 0x1F) || c == 0x85 ||
         c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

size_t Cp1252Of(uint32_t code, char out[4]) {
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
    out[0] = static_cast<char>(code);
    return 1;
  }
  const Cp1252Letter* end = kCp1252Letters + kCp1252LetterCount;
  // The binary search needs the table sorted by code.
  const Cp1252Letter* at = std::lower_bound(
      kCp1252Letters, end, code,
      [](const Cp1252Letter& letter, uint32_t c) { return letter.code < c; });
  if (at == end || at->code != code) {
    out[0] = '?';
    return 1;
  }
  size_t n = 0;
  while (n < 4 && at->text[n] != '\0') {
    out[n] = at->text[n];
    ++n;
  }
  return n;
}

void GuideText::Clear() {
  text_[0] = '\0';
  length_ = 0;
  blank_pending_ = false;
  full_ = false;
  has_non_blank_ = false;
  partial_ = 0;
  partial_needed_ = 0;
}

void GuideText::Put(uint32_t code) {
  if (!IsUnicodeBlank(code)) has_non_blank_ = true;
  if (full_) return;
  char bytes[4];
  size_t n = Cp1252Of(code, bytes);
  if (n == 1 && IsBlank(static_cast<unsigned char>(bytes[0]))) {
    blank_pending_ = length_ > 0;
    return;
  }
  // A letter goes in whole or not at all, and once one did not fit nothing
  // after it does: the text is cut there.
  const size_t need = (blank_pending_ ? 1 : 0) + n;
  if (length_ + need >= kCapacity) {
    full_ = true;
    blank_pending_ = false;
    return;
  }
  if (blank_pending_) text_[length_++] = ' ';
  blank_pending_ = false;
  for (size_t i = 0; i < n; ++i) text_[length_++] = bytes[i];
  text_[length_] = '\0';
}

void GuideText::Append(const char* utf8, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (partial_needed_ > 0) {
      if ((c & 0xC0) == 0x80) {
        // Each following byte adds six bits: C3 A4 gives 3, then 3 * 64 + 0x24 = 0xE4. The two
        // bytes may come in separate calls.
        partial_ = (partial_ << 6) | (c & 0x3F);
        if (--partial_needed_ == 0) Put(partial_);
        continue;
      }
      // A sequence cut short (the parser gives none): one "?", then c.
      partial_needed_ = 0;
      Put('?');
    }
    if (c < 0x80) {
      Put(c);
    } else if ((c & 0xE0) == 0xC0) {
      partial_ = c & 0x1F;
      partial_needed_ = 1;
    } else if ((c & 0xF0) == 0xE0) {
      partial_ = c & 0x0F;
      partial_needed_ = 2;
    } else if ((c & 0xF8) == 0xF0) {
      partial_ = c & 0x07;
      partial_needed_ = 3;
    } else {
      Put('?');
    }
  }
}

}  // namespace ruutix
