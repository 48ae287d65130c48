/*
 * Upper-cases Windows-1252 text byte by byte with fixed rules, so the process locale has no
 * influence.
 */
#include "platform/ansi_upper.h"

namespace platform {
namespace {

unsigned char UpperOf(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  // 0xE4 becomes 0xC4; 0xF7 is the division sign, which has no upper case and stays.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
  switch (c) {
    case 0xFF: return 0x9F;
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    default: return c;
  }
}

}  // namespace

void AnsiUpperInPlace(char* text, size_t length) {
  for (size_t i = 0; i < length; ++i)
    text[i] = static_cast<char>(UpperOf(static_cast<unsigned char>(text[i])));
}

}  // namespace platform
