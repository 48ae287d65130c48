// The Windows twin's feed (compiled natively) against the native reader.
// The first byte picks the piece size the document is fed in.
//
// The feed gives the same output and outcome in any pieces; it refuses
// nothing that the reader reads; and what it lets through, the reader reads
// with the outcome and the events of the document itself.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "platform/byte_source.h"
#include "platform/xml_events.h"
#include "platform/xml_feed.h"

namespace {

class MemorySource : public platform::ByteSource {
 public:
  explicit MemorySource(const std::string& bytes) : bytes_(bytes) {}
  long Read(char* buffer, size_t capacity) override {
    size_t n = bytes_.size() - at_ < capacity ? bytes_.size() - at_ : capacity;
    memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    return static_cast<long>(n);
  }

 private:
  const std::string& bytes_;
  size_t at_ = 0;
};

// Events as one text: "<name a=v>", text, "</name>".
class EventLog : public platform::XmlEventHandler {
 public:
  bool StartElement(const char* name, const platform::XmlAttribute* attributes,
                    size_t count) override {
    log += std::string("<") + name;
    for (size_t i = 0; i < count; ++i)
      log += std::string(" ") + attributes[i].name + "=" + attributes[i].value + "\x01";
    log += ">";
    return true;
  }
  bool Text(const char* text, size_t length) override {
    log.append(text, length);
    return true;
  }
  bool EndElement(const char* name) override {
    log += std::string("</") + name + ">";
    return true;
  }
  std::string log;
};

platform::XmlFeedStatus FeedAll(const std::string& doc, size_t piece, std::string* out) {
  platform::XmlFeed feed;
  platform::XmlFeedStatus status = platform::kXmlFeedOk;
  for (size_t at = 0; at < doc.size() && status == platform::kXmlFeedOk; at += piece) {
    size_t n = doc.size() - at < piece ? doc.size() - at : piece;
    status = feed.Feed(doc.data() + at, n, out);
    // Each byte in makes at most ten out (a reference), plus the held start.
    if (out->size() > 10 * (at + n) + 16) abort();
  }
  if (status == platform::kXmlFeedOk) status = feed.Finish(out);
  return status;
}

platform::XmlParseResult Parse(const std::string& doc, std::string* log) {
  MemorySource source(doc);
  EventLog events;
  platform::XmlParseResult result = platform::ParseXml(&source, &events, 64);
  *log = events.log;
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  size_t piece = data[0] % 16 + 1;
  std::string doc(reinterpret_cast<const char*>(data) + 1, size - 1);

  std::string whole, pieces;
  platform::XmlFeedStatus status = FeedAll(doc, doc.size() + 1, &whole);
  if (FeedAll(doc, piece, &pieces) != status) abort();
  if (status == platform::kXmlFeedOk && pieces != whole) abort();

  std::string original_log, fed_log;
  platform::XmlParseResult original = Parse(doc, &original_log);
  if (status != platform::kXmlFeedOk) {
    if (original == platform::kXmlOk) abort();
    return 0;
  }
  platform::XmlParseResult fed = Parse(whole, &fed_log);
  if ((fed == platform::kXmlOk) != (original == platform::kXmlOk)) abort();
  if (original == platform::kXmlOk && fed_log != original_log) abort();
  return 0;
}
