// Test helper: readable UTF-8 literals as the library's Windows-1252 bytes.
#ifndef TESTS_KALENDO_CP1252_H
#define TESTS_KALENDO_CP1252_H

#include <string>

namespace kalendo_test {

// UTF-8 to Windows-1252 for ASCII and U+00A0..U+00FF (all the calendar and
// the name lists use); any other character becomes '?', so a comparison fails.
inline std::string Cp1252(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
      unsigned code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
      out += code >= 0xA0 ? static_cast<char>(code) : '?';
    } else {
      out += '?';
      while (i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) ++i;
    }
  }
  return out;
}

}  // namespace kalendo_test

#endif
