// The document as the Windows twin hands it to the system's reader, made
// from the guide's bytes and checked as the native reader checks them, so
// that one guide gives one outcome in both builds:
// - every encoding (UTF-8, UTF-16, US-ASCII, ISO-8859-1, ISO-8859-15,
//   Windows-1252) is decoded here and the declaration's encoding dropped;
//   every letter of the first plane beyond ASCII in text or an attribute
//   value is handed on as a character reference (CDATA as escaped text), so
//   the reader meets ASCII but for names and rarer letters (Wine's reader
//   garbles UTF-8 and UTF-16 at its own 8 KiB boundaries);
// - bytes that are no XML character, invalid UTF-8 or UTF-16, references to
//   undefined entities (unless an external DTD may define them) or to no
//   character, "]]>" in text, "--" in a comment, and anything but comments,
//   instructions and blanks around the root element are refused;
// - comments are handed on empty (the reader breaks on one of 192 KB);
// - a run of more than kXmlRunCap units without "<" or ">" is refused.
// The reader still checks the tags, names and nesting itself.
#ifndef PLATFORM_XML_FEED_H
#define PLATFORM_XML_FEED_H

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "platform/xml_bytes.h"

namespace platform {

enum XmlFeedStatus { kXmlFeedOk, kXmlFeedMalformed, kXmlFeedTooLong };

class XmlFeed {
 public:
  explicit XmlFeed(uint64_t run_cap = kXmlRunCap) : run_cap_(run_cap) {}
  // Appends the reader's form of the next piece of the document to *out
  // (at most 10 bytes for each byte of input, plus the held start). A
  // failure is final.
  XmlFeedStatus Feed(const char* bytes, size_t length, std::string* out);
  // At the end of the document: refuses a cut character or section.
  XmlFeedStatus Finish(std::string* out);
  // Whether "<!ENTITY" appeared in the DOCTYPE.
  bool entity_declared() const { return entity_declared_; }

 private:
  enum Mode { kContent, kMarkupStart, kTag, kComment, kCData, kPi, kDoctype, kReference };

  XmlFeedStatus Begin(std::string* out);
  bool Decode(unsigned char byte, std::string* out);
  bool Declaration(uint32_t c, std::string* out);
  bool EndDeclaration(std::string* out);
  bool Char(uint32_t c, std::string* out);
  bool Content(uint32_t c, std::string* out);
  bool MarkupStart(uint32_t c, std::string* out);
  bool Tag(uint32_t c, std::string* out);
  bool Comment(uint32_t c, std::string* out);
  bool CData(uint32_t c, std::string* out);
  bool Pi(uint32_t c, std::string* out);
  bool Doctype(uint32_t c, std::string* out);
  bool Reference(uint32_t c, std::string* out);
  bool EndReference(std::string* out);
  bool EndDoctypeHeader();

  uint64_t run_cap_;
  XmlFeedStatus status_ = kXmlFeedOk;
  bool started_ = false;
  std::string start_;           // the first bytes, until the family is known
  XmlEncoding encoding_ = kXmlUtf8;
  XmlRunCap run_{kXmlUtf8};
  // Decoding: the code point so far and the bytes it still needs.
  uint32_t partial_ = 0;
  int needed_ = 0;
  uint32_t low_bound_ = 0;     // the least code point of the sequence's length
  int unit_bytes_ = 0;         // UTF-16: bytes of the current unit so far
  uint32_t unit_ = 0;
  uint32_t high_surrogate_ = 0;
  // The XML declaration, while it is read (-1: none, 0: over, 1: reading).
  int declaration_ = -1;
  std::string declaration_text_;
  bool standalone_ = false;
  // The lexer.
  Mode mode_ = kContent;
  Mode before_reference_ = kContent;
  std::string markup_;          // "<" and what follows, until its kind is known
  std::string reference_;
  bool end_tag_ = false;
  bool slash_ = false;          // the tag's last character so far was "/"
  uint32_t quote_ = 0;
  int depth_ = 0;
  bool seen_root_ = false;
  int brackets_ = 0;            // "]" in a row (text, CDATA)
  int dashes_ = 0;              // "-" in a row (comments)
  bool question_ = false;       // the last character was "?" (instructions)
  // The DOCTYPE: its header (until "[" or ">"), its internal subset.
  std::string doctype_header_;
  bool in_subset_ = false;
  bool subset_comment_ = false;
  std::string subset_tail_;     // the last characters, for "<!--" and "<!ENTITY"
  bool doctype_seen_ = false;
  bool header_done_ = false;
  bool bom_seen_ = false;
  bool external_dtd_ = false;   // an external DTD or a parameter entity may define entities
  bool entity_declared_ = false;
};

}  // namespace platform

#endif
