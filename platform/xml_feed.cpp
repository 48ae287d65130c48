/*
 * Turns the bytes of an XML document, handed over in pieces of whatever size, into XML text in
 * UTF-8 that a native reader can take, and refuses what breaks the rules checked on the way. Bytes
 * go from Feed through the run cap to Decode, which builds code points, and on to Char, which
 * passes them to the declaration's code or to the method of the current mode; these append to the
 * caller's string. All state lives in members, so a piece may end in the middle of a sequence, tag
 * or reference. The first failure stays in the status. Finish comes after the last Feed, because
 * only then can a document cut short be told from one still arriving.
 */
#include "platform/xml_feed.h"

#include <string.h>

namespace platform {

namespace {

// Characters held for a declaration, counted with its "<?xml"; one more is refused.
const size_t kDeclarationLimit = 1024;
const size_t kReferenceLimit = 64;
// Unlike the two limits above, this one refuses nothing: a longer header still goes out whole, and
// only the copy scanned for SYSTEM and PUBLIC stops growing.
const size_t kDoctypeHeaderLimit = 1024;

// Zero, the surrogates and whatever lies past 0x10FFFF all fail here, which is why ReferenceValue
// can report its errors as 0 and 0x110000.
bool IsXmlChar(uint32_t c) {
  if (c < 0x20) return c == 0x9 || c == 0xA || c == 0xD;
  if (c < 0xD800) return true;
  if (c < 0xE000) return false;
  if (c < 0xFFFE) return true;
  return c >= 0x10000 && c <= 0x10FFFF;
}

bool IsBlank(uint32_t c) { return c == 0x20 || c == 0x9 || c == 0xA || c == 0xD; }

// Expects a value that has passed IsXmlChar. For example 0xE9 gives C3 A9: 0xC0 | 3, then 0x80 |
// 0x29.
void PutUtf8(uint32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// ASCII as is, the rest of the first plane as a decimal character
// reference; beyond it UTF-8 (Wine's reader cuts such a reference to 16
// bits).
void PutText(uint32_t c, std::string* out) {
  if (c < 0x80 || c >= 0x10000) {
    PutUtf8(c, out);
    return;
  }
  // At most five digits, as c is below 0x10000 here. They come out lowest first and are written
  // backwards: 0xE9 is 233, stored as 3, 3, 2 and sent as "&#233;".
  char digits[8];
  int n = 0;
  for (; c > 0; c /= 10) digits[n++] = static_cast<char>('0' + c % 10);
  out->append("&#");
  while (n > 0) out->push_back(digits[--n]);
  out->push_back(';');
}

bool IsNameStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

bool IsNameChar(unsigned char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// The value of a character reference's digits ("123" or "x7B"); 0 when
// there are none or one is no digit, past 0x10FFFF when too large.
uint32_t ReferenceValue(const std::string& digits) {
  // Only a small "x" marks hexadecimal; with "X7B" the "X" is taken for a digit and gives 0.
  bool hex = !digits.empty() && digits[0] == 'x';
  size_t at = hex ? 1 : 0;
  if (at == digits.size()) return 0;
  uint32_t value = 0;
  for (; at < digits.size(); ++at) {
    char d = digits[at];
    uint32_t v;
    if (d >= '0' && d <= '9') v = static_cast<uint32_t>(d - '0');
    else if (hex && d >= 'a' && d <= 'f') v = static_cast<uint32_t>(d - 'a' + 10);
    else if (hex && d >= 'A' && d <= 'F') v = static_cast<uint32_t>(d - 'A' + 10);
    else return 0;
    value = value * (hex ? 16 : 10) + v;
    // Leaving at once also keeps the sum from wrapping: the value before a step is at most
    // 0x10FFFF, so a step gives at most 0x10FFFFF, well within 32 bits.
    if (value > 0x10FFFF) return 0x110000;
  }
  return value;
}

// Reads ` name = "value"` at *at of an XML declaration, as the native
// reader takes it: blanks before the name, a quoted value.
bool PseudoAttribute(const std::string& text, size_t* at, const char* name,
                     std::string* value) {
  // *at and *value change only on success, so the caller can try an optional name and, when it is
  // absent, try the next one from the same place.
  size_t i = *at;
  size_t blanks = i;
  while (i < text.size() && IsBlank(static_cast<unsigned char>(text[i]))) ++i;
  size_t length = strlen(name);
  // At least one blank must stand before the name, so a name directly after the previous closing
  // quote is refused.
  if (i == blanks || text.compare(i, length, name) != 0) return false;
  i += length;
  while (i < text.size() && IsBlank(static_cast<unsigned char>(text[i]))) ++i;
  if (i >= text.size() || text[i] != '=') return false;
  ++i;
  while (i < text.size() && IsBlank(static_cast<unsigned char>(text[i]))) ++i;
  if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) return false;
  size_t close = text.find(text[i], i + 1);
  if (close == std::string::npos) return false;
  // The native reader takes letters, digits, ".", "-" and "_" only.
  for (size_t v = i + 1; v < close; ++v) {
    char c = text[v];
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letter && c != '.' && c != '-' && c != '_') return false;
  }
  *value = text.substr(i + 1, close - i - 1);
  *at = close + 1;
  return true;
}

}  // namespace

// A first piece of 1 byte and a second of 10 work like this: the first leaves one byte in start_,
// the second adds three, Begin handles those four, and the other seven go through the code below.
// After a failure, out may still hold what the earlier characters gave.
XmlFeedStatus XmlFeed::Feed(const char* bytes, size_t length, std::string* out) {
  if (status_ != kXmlFeedOk) return status_;
  if (!started_) {
    // Enough of the start to tell the family by.
    size_t take = length < 4 - start_.size() ? length : 4 - start_.size();
    start_.append(bytes, take);
    bytes += take;
    length -= take;
    // Too few bytes to tell the family yet; if no more come, Finish begins with what is here.
    if (start_.size() < 4) return status_;
    if (Begin(out) != kXmlFeedOk) return status_;
  }
  const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes);
  // The whole piece is counted before any of it is decoded, so a piece that breaks the cap adds
  // nothing to out, and too long wins over a malformed byte in the same piece.
  if (!run_.Add(in, length)) return status_ = kXmlFeedTooLong;
  for (size_t i = 0; i < length; ++i)
    if (!Decode(in[i], out)) return status_ = kXmlFeedMalformed;
  return status_;
}

// Runs once, from Feed with four bytes or from Finish with fewer. The family has to be set first,
// since both the run cap and Decode depend on it; the cap is rebuilt here to count bytes or
// two-byte units accordingly.
XmlFeedStatus XmlFeed::Begin(std::string* out) {
  started_ = true;
  const unsigned char* in = reinterpret_cast<const unsigned char*>(start_.data());
  encoding_ = XmlFamilyOfStart(in, start_.size());
  run_ = XmlRunCap(encoding_, run_cap_);
  if (!run_.Add(in, start_.size())) return status_ = kXmlFeedTooLong;
  for (unsigned char byte : start_)
    if (!Decode(byte, out)) return status_ = kXmlFeedMalformed;
  return status_;
}

XmlFeedStatus XmlFeed::Finish(std::string* out) {
  if (status_ == kXmlFeedOk && !started_) Begin(out);
  if (status_ != kXmlFeedOk) return status_;
  // The input ended inside a UTF-8 sequence, between the two bytes of a UTF-16 unit, or after a
  // high surrogate without its partner.
  bool cut = needed_ > 0 || unit_bytes_ > 0 || high_surrogate_ != 0;
  if (!cut && declaration_ == -1 && !declaration_text_.empty()) {
    // A start shorter than a declaration's: it goes to the lexer as it is.
    declaration_ = 0;
    std::string held;
    held.swap(declaration_text_);
    for (unsigned char c : held)
      if (!Char(c, out)) return status_ = kXmlFeedMalformed;
  }
  // A complete document ends in plain content, with its root element seen and closed. An empty one
  // fails here for want of a root.
  if (cut || declaration_ == 1 || mode_ != kContent || !seen_root_ || depth_ != 0)
    status_ = kXmlFeedMalformed;
  return status_;
}

// True also when the byte is only stored and no character is complete yet; false when the bytes
// are not valid in the encoding.
bool XmlFeed::Decode(unsigned char byte, std::string* out) {
  switch (encoding_) {
    case kXmlUtf8:
    case kXmlAscii:
      if (needed_ == 0) {
        if (byte < 0x80) return Char(byte, out);
        if (encoding_ == kXmlAscii) return false;
        // C0 and C1 could only start overlong forms, and F5 and up only values past 0x10FFFF.
        // Longer overlong forms are caught by low_bound_ at the end: E0 80 80 gives 0, below
        // 0x800.
        if (byte >= 0xC2 && byte <= 0xDF) {
          partial_ = byte & 0x1Fu;
          needed_ = 1;
          low_bound_ = 0x80;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
          partial_ = byte & 0x0Fu;
          needed_ = 2;
          low_bound_ = 0x800;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
          partial_ = byte & 0x07u;
          needed_ = 3;
          low_bound_ = 0x10000;
        } else {
          return false;
        }
        return true;
      }
      if ((byte & 0xC0) != 0x80) return false;
      // Each following byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
      partial_ = partial_ << 6 | (byte & 0x3Fu);
      if (--needed_ > 0) return true;
      if (partial_ < low_bound_ || partial_ > 0x10FFFF) return false;
      return Char(partial_, out);  // surrogates fail as no XML character
    case kXmlUtf16Le:
    case kXmlUtf16Be: {
      if (unit_bytes_ == 0) {
        unit_ = byte;
        unit_bytes_ = 1;
        return true;
      }
      unit_bytes_ = 0;
      uint32_t unit = encoding_ == kXmlUtf16Le ? (uint32_t{byte} << 8 | unit_)
                                               : (unit_ << 8 | byte);
      if (high_surrogate_ != 0) {
        if (unit < 0xDC00 || unit > 0xDFFF) return false;
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A low surrogate without a high one
        // before it goes to Char, which refuses it.
        uint32_t c = 0x10000 + ((high_surrogate_ - 0xD800) << 10) + (unit - 0xDC00);
        high_surrogate_ = 0;
        return Char(c, out);
      }
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        high_surrogate_ = unit;
        return true;
      }
      return Char(unit, out);
    }
    default:
      return Char(XmlOneByteCodePoint(encoding_, byte), out);
  }
}

// The one way from decoding to the lexer, so the modes below see only valid XML characters.
// declaration_ is -1 while the start is undecided, 1 while a declaration is being held and 0 once
// that is over.
bool XmlFeed::Char(uint32_t c, std::string* out) {
  if (!IsXmlChar(c)) return false;
  if (declaration_ != 0) return Declaration(c, out);
  switch (mode_) {
    case kContent: return Content(c, out);
    case kMarkupStart: return MarkupStart(c, out);
    case kTag: return Tag(c, out);
    case kComment: return Comment(c, out);
    case kCData: return CData(c, out);
    case kPi: return Pi(c, out);
    case kDoctype: return Doctype(c, out);
    case kReference: return Reference(c, out);
  }
  return false;
}

// The document's first characters: a byte order mark is dropped, and an
// XML declaration is held until its end, which names the encoding.
bool XmlFeed::Declaration(uint32_t c, std::string* out) {
  static const char kStart[] = "<?xml";
  if (declaration_ == -1) {
    // Only a mark before everything else is dropped; a second one reaches Content, where it fails
    // as no blank.
    if (c == 0xFEFF && declaration_text_.empty() && !bom_seen_) {
      bom_seen_ = true;
      return true;
    }
    size_t at = declaration_text_.size();
    if (at < 5 && c == static_cast<unsigned char>(kStart[at])) {
      declaration_text_.push_back(static_cast<char>(c));
      return true;
    }
    // The blank or "?" is what makes it a declaration: "<?xml-stylesheet" shares the first five
    // characters but goes to the lexer as a processing instruction.
    if (at == 5 && (IsBlank(c) || c == '?')) {
      declaration_text_.push_back(static_cast<char>(c));
      declaration_ = 1;
      return true;
    }
    // No declaration: what was held goes to the lexer.
    declaration_ = 0;
    // declaration_ is already 0 and the text is moved out, so these calls to Char reach the modes
    // instead of coming back here.
    std::string held;
    held.swap(declaration_text_);
    for (unsigned char h : held)
      if (!Char(h, out)) return false;
    return Char(c, out);
  }
  if (c >= 0x80 || declaration_text_.size() >= kDeclarationLimit) return false;
  declaration_text_.push_back(static_cast<char>(c));
  size_t n = declaration_text_.size();
  if (n >= 2 && declaration_text_[n - 2] == '?' && declaration_text_[n - 1] == '>')
    return EndDeclaration(out);
  return true;
}

// "<?xml version=... [encoding=...] [standalone=...]?>", in that order;
// the reader gets a declaration of its own, with no encoding to follow.
bool XmlFeed::EndDeclaration(std::string* out) {
  declaration_ = 0;
  std::string text;
  text.swap(declaration_text_);
  text.resize(text.size() - 2);  // "?>"
  size_t at = 5;                 // past "<?xml"
  std::string version, name, standalone;
  if (!PseudoAttribute(text, &at, "version", &version)) return false;
  if (PseudoAttribute(text, &at, "encoding", &name)) {
    XmlEncoding named = XmlEncodingNamed(name.data(), name.size());
    if (named == kXmlUnknownEncoding) return false;
    // A UTF-16 name on bytes of one byte a character is refused; bytes in
    // UTF-16 keep the order they showed.
    bool wide = encoding_ == kXmlUtf16Le || encoding_ == kXmlUtf16Be;
    // The encoding can change in the middle of the stream because a declaration is pure ASCII,
    // which has the same bytes in all the encodings accepted here. The byte after "?>" is the
    // first one read by the new rules, and the run cap stays right as the unit's width is the
    // same.
    if (!wide) {
      if (named == kXmlUtf16Le) return false;
      encoding_ = named;
    }
  }
  if (PseudoAttribute(text, &at, "standalone", &standalone)) {
    if (standalone != "yes" && standalone != "no") return false;
    standalone_ = standalone == "yes";
  }
  while (at < text.size() && IsBlank(static_cast<unsigned char>(text[at]))) ++at;
  if (at != text.size()) return false;
  out->append("<?xml version=\"1.0\"?>");
  return true;
}

// "<" is not written yet, as the characters after it decide what goes out: a CDATA section leaves
// no markup at all. brackets_ counts the "]" directly before the current character.
bool XmlFeed::Content(uint32_t c, std::string* out) {
  if (c == '<') {
    mode_ = kMarkupStart;
    markup_ = "<";
    brackets_ = 0;
    return true;
  }
  if (c == '&') {
    if (depth_ == 0) return false;
    before_reference_ = kContent;
    mode_ = kReference;
    reference_.clear();
    brackets_ = 0;
    return true;
  }
  if (depth_ == 0) {
    // Around the root element: blanks only.
    if (!IsBlank(c)) return false;
    out->push_back(static_cast<char>(c));
    return true;
  }
  if (c == '>' && brackets_ >= 2) return false;  // "]]>" in text
  brackets_ = c == ']' ? brackets_ + 1 : 0;
  PutText(c, out);
  return true;
}

bool XmlFeed::MarkupStart(uint32_t c, std::string* out) {
  if (markup_.size() == 1) {
    if (c == '!') {
      markup_.push_back('!');
      return true;
    }
    if (c == '/') {
      // Refusing an end tag outside the root keeps depth_ from falling below zero.
      if (depth_ == 0) return false;
      out->append("</");
      mode_ = kTag;
      end_tag_ = true;
      slash_ = false;
      quote_ = 0;
      return true;
    }
    if (c == '?') {
      out->append("<?");
      mode_ = kPi;
      question_ = false;
      return true;
    }
    if (seen_root_ && depth_ == 0) return false;  // a second root element
    seen_root_ = true;
    out->push_back('<');
    mode_ = kTag;
    end_tag_ = false;
    slash_ = false;
    quote_ = 0;
    // This character already belongs to the tag, so it goes through the same checks as the rest of
    // it.
    return Tag(c, out);
  }
  if (c >= 0x80) return false;
  markup_.push_back(static_cast<char>(c));
  static const char kCommentStart[] = "<!--";
  static const char kCDataStart[] = "<![CDATA[";
  static const char kDoctypeStart[] = "<!DOCTYPE";
  if (markup_ == kCommentStart) {
    out->append(kCommentStart);
    mode_ = kComment;
    dashes_ = 0;
    return true;
  }
  if (markup_ == kCDataStart) {
    if (depth_ == 0) return false;
    mode_ = kCData;
    brackets_ = 0;
    return true;
  }
  if (markup_ == kDoctypeStart) {
    if (seen_root_ || doctype_seen_) return false;
    doctype_seen_ = true;
    out->append(kDoctypeStart);
    mode_ = kDoctype;
    quote_ = 0;
    return true;
  }
  // Keep reading while the text can still become one of the three: "<!-" may turn into "<!--", but
  // "<!X" fits none and is refused.
  for (const char* kind : {kCommentStart, kCDataStart, kDoctypeStart})
    if (markup_.size() < strlen(kind) &&
        markup_.compare(0, markup_.size(), kind, markup_.size()) == 0)
      return true;
  return false;
}

// Inside quotes, ">" and "/" are plain text and do not end the tag. Names are not compared here;
// only the depth is kept: "<a>" adds one, "</a>" takes one off, "<a/>" leaves it.
bool XmlFeed::Tag(uint32_t c, std::string* out) {
  if (quote_ != 0) {
    if (c == quote_) {
      quote_ = 0;
      out->push_back(static_cast<char>(c));
    } else if (c == '&') {
      before_reference_ = kTag;
      mode_ = kReference;
      reference_.clear();
    } else if (c == '<') {
      return false;
    } else {
      PutText(c, out);
    }
    return true;
  }
  if (c == '<') return false;
  if (c == '>') {
    out->push_back('>');
    if (end_tag_) --depth_;
    else if (!slash_) ++depth_;
    mode_ = kContent;
    brackets_ = 0;
    return true;
  }
  // Remembers just the last character, so only a "/" directly before ">" makes the element empty.
  slash_ = c == '/';
  if (c == '"' || c == '\'') quote_ = c;
  PutUtf8(c, out);  // a name: the reader reads it as it is
  return true;
}

// A comment goes on empty: "--" inside it is refused, as the end "--->".
bool XmlFeed::Comment(uint32_t c, std::string* out) {
  if (c == '-') {
    if (dashes_ == 2) return false;
    ++dashes_;
    return true;
  }
  // After two dashes only ">" may follow. A single dash is forgotten at the next other character,
  // so "a-b" is fine.
  if (dashes_ == 2) {
    if (c != '>') return false;
    out->append("-->");
    mode_ = kContent;
    return true;
  }
  dashes_ = 0;
  return true;
}

// A CDATA section goes on as the text it holds, escaped.
bool XmlFeed::CData(uint32_t c, std::string* out) {
  // Brackets are held back until it is clear whether they belong to the closing "]]>". With "]]]>"
  // three are held and one goes out as text.
  if (c == ']') {
    ++brackets_;
    return true;
  }
  if (c == '>' && brackets_ >= 2) {
    for (int i = 2; i < brackets_; ++i) out->append("&#93;");
    mode_ = kContent;
    brackets_ = 0;
    return true;
  }
  // Written as references, since plain brackets could join the text after the section: a section
  // holding "]]" followed by ">" would otherwise reach the reader as a forbidden "]]>".
  for (int i = 0; i < brackets_; ++i) out->append("&#93;");
  brackets_ = 0;
  if (c == '<') out->append("&lt;");
  else if (c == '&') out->append("&amp;");
  else if (c == '>') out->append("&gt;");
  else PutText(c, out);
  return true;
}

bool XmlFeed::Pi(uint32_t c, std::string* out) {
  PutUtf8(c, out);
  // Tested before question_ is updated, so it looks at the character before this one; "<?>" does
  // not close, as the opening "?" is not counted.
  if (question_ && c == '>') mode_ = kContent;
  question_ = c == '?';
  return true;
}

// The DOCTYPE goes on as it is; its header tells whether an external DTD
// may define entities, its internal subset whether it declares any.
bool XmlFeed::Doctype(uint32_t c, std::string* out) {
  // Goes through three stages: the header up to "[" or ">", the internal subset up to "]", and
  // then the header branch again until ">". header_done_ keeps that last stage from being scanned
  // as a header.
  PutUtf8(c, out);
  if (!in_subset_) {
    if (quote_ != 0) {
      if (c == quote_) quote_ = 0;
    } else if (c == '"' || c == '\'') {
      quote_ = c;
    } else if (c == '[' || c == '>') {
      if (!header_done_) EndDoctypeHeader();
      in_subset_ = c == '[';
      if (c == '>') mode_ = kContent;
      return true;
    }
    if (!header_done_ && doctype_header_.size() < kDoctypeHeaderLimit)
      doctype_header_.push_back(c < 0x80 ? static_cast<char>(c) : 'x');
    return true;
  }
  // The last eight characters are enough to recognise "<!ENTITY", the longest text looked for,
  // even when it is split between pieces. Other characters become "x" so that each takes one
  // place.
  subset_tail_.push_back(c < 0x80 ? static_cast<char>(c) : 'x');
  if (subset_tail_.size() > 8) subset_tail_.erase(0, subset_tail_.size() - 8);
  const size_t n = subset_tail_.size();
  if (subset_comment_) {
    if (n >= 3 && subset_tail_.compare(n - 3, 3, "-->") == 0) subset_comment_ = false;
    return true;
  }
  // In quotes, "]" does not end the subset and "<!--" starts no comment.
  if (quote_ != 0) {
    if (c == quote_) quote_ = 0;
    return true;
  }
  if (c == '"' || c == '\'') quote_ = c;
  else if (c == '%') external_dtd_ = true;
  else if (c == ']') in_subset_ = false;
  if (n >= 4 && subset_tail_.compare(n - 4, 4, "<!--") == 0) subset_comment_ = true;
  if (n >= 8 && subset_tail_.compare(n - 8, 8, "<!ENTITY") == 0) {
    // Set before failing, because the status alone would only say malformed.
    entity_declared_ = true;
    return false;
  }
  return true;
}

bool XmlFeed::EndDoctypeHeader() {
  header_done_ = true;
  // "<!DOCTYPE tv SYSTEM ...": blank-separated words outside quotes.
  const std::string& h = doctype_header_;
  size_t at = 0;
  char quote = 0;
  // For ` tv SYSTEM "a.dtd"` the words are tv and SYSTEM. Quoted text is stepped over, so an
  // identifier that contains either keyword does not count.
  while (at < h.size()) {
    if (quote) {
      if (h[at] == quote) quote = 0;
      ++at;
      continue;
    }
    if (h[at] == '"' || h[at] == '\'') {
      quote = h[at++];
      continue;
    }
    if (IsBlank(static_cast<unsigned char>(h[at]))) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < h.size() && !IsBlank(static_cast<unsigned char>(h[end])) && h[end] != '"' &&
           h[end] != '\'')
      ++end;
    std::string word = h.substr(at, end - at);
    if (word == "SYSTEM" || word == "PUBLIC") external_dtd_ = true;
    at = end;
  }
  return true;
}

bool XmlFeed::Reference(uint32_t c, std::string* out) {  // "&" seen
  if (c == ';') return EndReference(out);
  if (reference_.size() >= kReferenceLimit) return false;
  bool first = reference_.empty();
  if (c == '#' && first) {
    reference_.push_back('#');
    return true;
  }
  if (c >= 0x80) {
    if (!first && reference_[0] == '#') return false;
    PutUtf8(c, &reference_);
    return true;
  }
  unsigned char a = static_cast<unsigned char>(c);
  // Digits are not checked here beyond being name characters; "&#zz;" gets through and fails in
  // EndReference, where its value is 0.
  if (first ? !IsNameStart(a) : !IsNameChar(a)) return false;
  reference_.push_back(static_cast<char>(a));
  return true;
}

bool XmlFeed::EndReference(std::string* out) {
  // The text goes back to where the "&" stood, an element's content or an attribute value, before
  // the reference is judged.
  mode_ = before_reference_;
  const std::string& r = reference_;
  if (r.empty()) return false;
  if (r[0] == '#') {
    uint32_t value = ReferenceValue(r.substr(1));
    if (!IsXmlChar(value)) return false;
    // Replaced by the character itself in UTF-8, for the reason given at PutText; smaller
    // references go on as they were written.
    if (value >= 0x10000) {
      PutText(value, out);
      return true;
    }
  } else if (r != "amp" && r != "lt" && r != "gt" && r != "quot" && r != "apos") {
    // Undefined here: an external DTD might define it, so the native reader
    // skips it then; without one (or standalone) it is an error.
    return external_dtd_ && !standalone_;
  }
  // Still escaped, so "&lt;" cannot turn into markup on its way to the reader.
  out->push_back('&');
  out->append(r);
  out->push_back(';');
  return true;
}

}  // namespace platform
