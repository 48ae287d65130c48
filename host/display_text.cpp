/*
 * Converts plug-in text to UTF-8 in two passes: the markers are replaced while the text is still
 * single bytes, then each byte is mapped to a code point and encoded.
 */
#include "host/display_text.h"

namespace {

// Code points of the bytes 0x80..0x9F; 0 marks a byte Windows-1252 leaves undefined.
const unsigned kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Three bytes at most, enough because no code passed here exceeds 0xFFFD; 0x20AC, for one, becomes
// E2 82 AC.
void AppendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::string Cp1252ToUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (unsigned char c : text) {
    unsigned code = c;
    if (c >= 0x80 && c <= 0x9F) code = kHighControls[c - 0x80] ? kHighControls[c - 0x80] : 0xFFFD;
    AppendUtf8(out, code);
  }
  return out;
}

std::string ShowAsDesktop(const std::string& cp1252_text) {
  std::string shown;
  for (size_t i = 0; i < cp1252_text.size(); ++i) {
    char c = cp1252_text[i];
    // After the last byte `next` is zero, so a trailing "%" is kept as it is.
    char next = i + 1 < cp1252_text.size() ? cp1252_text[i + 1] : '\0';
    if (c == '%' && next == 'b') {
      shown += '\n';
      ++i;
    } else if (c == '%' && next == 'l') {
      shown += " -> ";
      ++i;
    } else if (c == '\r' && next == '\n') {
      // Drops only the CR; the next round appends the LF. A lone CR stays.
      continue;
    } else {
      shown += c;
    }
  }
  return Cp1252ToUtf8(shown);
}
