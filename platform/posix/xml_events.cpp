// expat, fed from the byte source in pieces. The parser has no input of its
// own (no external DTD or entity is ever loaded), and an entity declaration
// stops it at once, before any entity is expanded. The run cap and the
// one-byte encodings beyond expat's own are those the Windows twin uses.
#include <expat.h>

#include <string.h>

#include <vector>

#include "platform/xml_bytes.h"
#include "platform/xml_events.h"

namespace platform {
namespace {

// Reads of 32 KiB: expat's buffer, which must hold a read beside the
// context it keeps, stays at 64 KiB (reads of 64 KiB made it 128 KiB).
const int kReadSize = 32 * 1024;

class ExpatRun {
 public:
  ExpatRun(XML_Parser parser, XmlEventHandler* handler, int max_depth)
      : parser_(parser), handler_(handler), max_depth_(max_depth) {
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, &ExpatRun::OnStart, &ExpatRun::OnEnd);
    XML_SetCharacterDataHandler(parser, &ExpatRun::OnText);
    XML_SetEntityDeclHandler(parser, &ExpatRun::OnEntityDecl);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetUnknownEncodingHandler(parser, &ExpatRun::OnUnknownEncoding, nullptr);
  }

  XmlParseResult Run(ByteSource* source) {
    // The family (for the run cap) from the first four bytes.
    unsigned char start[4];
    size_t have = 0;
    bool ended = false;
    while (have < sizeof start && !ended) {
      long count = source->Read(reinterpret_cast<char*>(start) + have, sizeof start - have);
      if (count < 0) return kXmlReadFailed;
      ended = count == 0;
      have += static_cast<size_t>(count);
    }
    XmlRunCap run(XmlFamilyOfStart(start, have));
    if (!run.Add(start, have)) return kXmlTooLong;
    if (XML_Parse(parser_, reinterpret_cast<const char*>(start), static_cast<int>(have),
                  ended) != XML_STATUS_OK)
      return stop_reason_ != kXmlOk ? stop_reason_ : kXmlMalformed;
    if (ended) return kXmlOk;
    for (;;) {
      void* buffer = XML_GetBuffer(parser_, kReadSize);
      if (!buffer) return kXmlMalformed;
      long count = source->Read(static_cast<char*>(buffer), kReadSize);
      if (count < 0) return kXmlReadFailed;
      if (!run.Add(static_cast<const unsigned char*>(buffer), static_cast<size_t>(count)))
        return kXmlTooLong;
      bool last = count == 0;
      if (XML_ParseBuffer(parser_, static_cast<int>(count), last) != XML_STATUS_OK)
        return stop_reason_ != kXmlOk ? stop_reason_ : kXmlMalformed;
      if (last) return kXmlOk;
    }
  }

 private:
  // Expat may still report an event or two after a stop; they are dropped.
  bool stopped() const { return stop_reason_ != kXmlOk; }

  void Stop(XmlParseResult reason) {
    // The first reason wins; a later one does not replace it.
    if (stop_reason_ == kXmlOk) stop_reason_ = reason;
    // XML_FALSE makes the stop final rather than a pause that can be resumed.
    XML_StopParser(parser_, XML_FALSE);
  }

  static void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** pairs) {
    ExpatRun* run = static_cast<ExpatRun*>(data);
    if (run->stopped()) return;
    if (++run->depth_ > run->max_depth_) return run->Stop(kXmlTooDeep);
    run->attributes_.clear();
    try {
      for (const XML_Char** at = pairs; *at; at += 2)
        run->attributes_.push_back(XmlAttribute{at[0], at[1]});
    } catch (...) {
      // No memory: no exception may cross expat.
      return run->Stop(kXmlStopped);
    }
    if (!run->handler_->StartElement(name, run->attributes_.data(), run->attributes_.size()))
      run->Stop(kXmlStopped);
  }

  static void XMLCALL OnEnd(void* data, const XML_Char* name) {
    ExpatRun* run = static_cast<ExpatRun*>(data);
    if (run->stopped()) return;
    --run->depth_;
    if (!run->handler_->EndElement(name)) run->Stop(kXmlStopped);
  }

  // Expat may split one run of text over several calls, and the text has no terminating zero.
  static void XMLCALL OnText(void* data, const XML_Char* text, int length) {
    ExpatRun* run = static_cast<ExpatRun*>(data);
    if (run->stopped()) return;
    if (!run->handler_->Text(text, static_cast<size_t>(length))) run->Stop(kXmlStopped);
  }

  static void XMLCALL OnEntityDecl(void* data, const XML_Char*, int, const XML_Char*, int,
                                   const XML_Char*, const XML_Char*, const XML_Char*,
                                   const XML_Char*) {
    static_cast<ExpatRun*>(data)->Stop(kXmlEntitiesRefused);
  }

  // Windows-1252 and ISO-8859-15, each byte one code point.
  static int XMLCALL OnUnknownEncoding(void*, const XML_Char* name, XML_Encoding* info) {
    XmlEncoding encoding = XmlEncodingNamed(name, strlen(name));
    if (encoding != kXmlWindows1252 && encoding != kXmlLatin9) return XML_STATUS_ERROR;
    for (int byte = 0; byte < 256; ++byte)
      info->map[byte] =
          static_cast<int>(XmlOneByteCodePoint(encoding, static_cast<unsigned char>(byte)));
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
  }

  XML_Parser parser_;
  XmlEventHandler* handler_;
  int max_depth_;
  int depth_ = 0;
  XmlParseResult stop_reason_ = kXmlOk;
  std::vector<XmlAttribute> attributes_;
};

}  // namespace

XmlParseResult ParseXml(ByteSource* source, XmlEventHandler* handler, int max_depth) {
  XML_Parser parser = XML_ParserCreate(nullptr);
  if (!parser) return kXmlUnavailable;
  XmlParseResult result = ExpatRun(parser, handler, max_depth).Run(source);
  // The ExpatRun is already gone while the parser still holds its address, so nothing may be
  // parsed between the two statements.
  XML_ParserFree(parser);
  return result;
}

}  // namespace platform
