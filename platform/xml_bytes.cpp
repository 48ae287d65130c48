#include "platform/xml_bytes.h"

namespace platform {

namespace {

bool SameName(const char* name, size_t length, const char* known) {
  size_t i = 0;
  for (; i < length && known[i]; ++i) {
    char c = name[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    char k = known[i];
    if (k >= 'a' && k <= 'z') k = static_cast<char>(k - 'a' + 'A');
    if (c != k) return false;
  }
  return i == length && !known[i];
}

// Windows-1252's 0x80-0x9F; the unassigned ones keep their own number.
const uint16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The eight places where ISO-8859-15 differs from ISO-8859-1.
uint32_t Latin9(unsigned char byte) {
  switch (byte) {
    case 0xA4: return 0x20AC;
    case 0xA6: return 0x0160;
    case 0xA8: return 0x0161;
    case 0xB4: return 0x017D;
    case 0xB8: return 0x017E;
    case 0xBC: return 0x0152;
    case 0xBD: return 0x0153;
    case 0xBE: return 0x0178;
    default: return byte;
  }
}

}  // namespace

XmlEncoding XmlFamilyOfStart(const unsigned char* b, size_t length) {
  if (length >= 2 && b[0] == 0xFF && b[1] == 0xFE) return kXmlUtf16Le;
  if (length >= 2 && b[0] == 0xFE && b[1] == 0xFF) return kXmlUtf16Be;
  if (length >= 4 && b[0] == '<' && b[1] == 0 && b[2] == '?' && b[3] == 0) return kXmlUtf16Le;
  if (length >= 4 && b[0] == 0 && b[1] == '<' && b[2] == 0 && b[3] == '?') return kXmlUtf16Be;
  return kXmlUtf8;
}

XmlEncoding XmlEncodingNamed(const char* name, size_t length) {
  if (SameName(name, length, "UTF-8")) return kXmlUtf8;
  if (SameName(name, length, "UTF-16") || SameName(name, length, "UTF-16LE") ||
      SameName(name, length, "UTF-16BE"))
    return kXmlUtf16Le;
  if (SameName(name, length, "US-ASCII")) return kXmlAscii;
  if (SameName(name, length, "ISO-8859-1")) return kXmlLatin1;
  if (SameName(name, length, "ISO-8859-15")) return kXmlLatin9;
  if (SameName(name, length, "windows-1252")) return kXmlWindows1252;
  return kXmlUnknownEncoding;
}

uint32_t XmlOneByteCodePoint(XmlEncoding encoding, unsigned char byte) {
  if (encoding == kXmlWindows1252 && byte >= 0x80 && byte < 0xA0)
    return kWindows1252High[byte - 0x80];
  if (encoding == kXmlLatin9) return Latin9(byte);
  return byte;
}

bool XmlRunCap::Add(const unsigned char* bytes, size_t length) {
  size_t i = 0;
  if (!wide_) {
    // A piece that cannot carry the run past the cap only moves where the
    // run stands: to the bytes after its last "<" or ">", found from the
    // end (a few bytes back in a guide), or on by the whole piece. (Counted
    // byte by byte, a guide's refresh took about a third longer than
    // expat's parse of it.)
    if (run_ <= cap_ && length <= cap_ - run_) {
      size_t end = length;
      while (end > 0 && bytes[end - 1] != '<' && bytes[end - 1] != '>') --end;
      run_ = end == 0 ? run_ + length : length - end;
      return true;
    }
    for (; i < length; ++i) {
      if (bytes[i] == '<' || bytes[i] == '>') run_ = 0;
      else if (++run_ > cap_) return false;
    }
    return true;
  }
  for (; i < length; ++i) {
    if (!odd_) {
      first_ = bytes[i];
      odd_ = true;
      continue;
    }
    odd_ = false;
    unsigned unit = big_endian_ ? (first_ << 8 | bytes[i]) : (bytes[i] << 8 | first_);
    if (unit == '<' || unit == '>') run_ = 0;
    else if (++run_ > cap_) return false;
  }
  return true;
}

}  // namespace platform
