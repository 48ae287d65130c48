// XML read as a stream of events: start of an element with its attributes,
// character data, end of an element. Names and texts reach the handler in
// UTF-8 whatever the document's own encoding (UTF-8, UTF-16, ISO-8859-1).
//
// The parser never reads anything but `source`: no external DTD or entity
// is fetched, and a DOCTYPE that declares entities is refused before any is
// expanded.
#ifndef PLATFORM_XML_EVENTS_H
#define PLATFORM_XML_EVENTS_H

#include <stddef.h>

#include "platform/byte_source.h"

namespace platform {

// Zero-terminated UTF-8, valid only during the call that receives it.
struct XmlAttribute {
  const char* name;
  const char* value;
};

class XmlEventHandler {
 public:
  virtual ~XmlEventHandler() = default;
  // Each returns false to stop the parse (ParseXml then gives kXmlStopped).
  virtual bool StartElement(const char* name, const XmlAttribute* attributes,
                            size_t attribute_count) = 0;
  // Character data of the current element, possibly in several pieces;
  // not zero-terminated.
  virtual bool Text(const char* text, size_t length) = 0;
  virtual bool EndElement(const char* name) = 0;
};

enum XmlParseResult {
  kXmlOk,
  kXmlReadFailed,        // the source failed
  kXmlMalformed,         // not well-formed, or cut short
  kXmlEntitiesRefused,   // a DOCTYPE declares entities
  kXmlTooDeep,           // elements nested deeper than max_depth
  kXmlTooLong,           // a run of more than kXmlRunCap bytes without "<" or ">"
  kXmlStopped,           // the handler asked to stop
  kXmlUnavailable,       // the system's parser could not be loaded
};

// Parses the whole document read from `source`, calling `handler` as it is
// read; memory does not grow with the document's size.
XmlParseResult ParseXml(ByteSource* source, XmlEventHandler* handler, int max_depth);

}  // namespace platform

#endif
