// What both XML twins decide from a document's bytes alike, before either
// reader sees them: the encoding family of its first bytes, the encodings
// its declaration may name, the code points of the one-byte ones, and the
// cap on a run of bytes without markup.
#ifndef PLATFORM_XML_BYTES_H
#define PLATFORM_XML_BYTES_H

#include <stddef.h>
#include <stdint.h>

namespace platform {

enum XmlEncoding {
  kXmlUtf8,
  kXmlUtf16Le,
  kXmlUtf16Be,
  kXmlAscii,
  kXmlLatin1,       // ISO-8859-1
  kXmlLatin9,       // ISO-8859-15
  kXmlWindows1252,
  kXmlUnknownEncoding,
};

// The family the first bytes show: kXmlUtf16Le or kXmlUtf16Be for a byte
// order mark or "<?" in UTF-16, else kXmlUtf8 (whose declaration may name
// a one-byte encoding). Preconditions: `length` is all there is, or >= 4.
XmlEncoding XmlFamilyOfStart(const unsigned char* bytes, size_t length);

// The encoding an XML declaration names, without regard to case; UTF-16
// names give kXmlUtf16Le (the byte order comes from the bytes).
XmlEncoding XmlEncodingNamed(const char* name, size_t length);

// The code point of `byte` in one of the one-byte encodings. Windows-1252's
// five unassigned bytes are the C1 controls of the same number, as the
// system's own conversion gives them.
uint32_t XmlOneByteCodePoint(XmlEncoding encoding, unsigned char byte);

// No run of more than this many bytes (UTF-16: units) without "<" or ">"
// reaches either reader: far above any real title, description or comment,
// far below what breaks a reader.
const uint64_t kXmlRunCap = uint64_t{1} << 20;

// Counts the current run of units without "<" or ">" across the pieces of
// a document. Preconditions: the family is known before the first piece.
class XmlRunCap {
 public:
  explicit XmlRunCap(XmlEncoding family, uint64_t cap = kXmlRunCap)
      : wide_(family == kXmlUtf16Le || family == kXmlUtf16Be),
        big_endian_(family == kXmlUtf16Be), cap_(cap) {}
  // False once a run is longer than the cap.
  bool Add(const unsigned char* bytes, size_t length);

 private:
  bool wide_;
  bool big_endian_;
  uint64_t cap_;
  uint64_t run_ = 0;
  bool odd_ = false;          // a UTF-16 unit's first byte is in `first_`
  unsigned char first_ = 0;
};

}  // namespace platform

#endif
