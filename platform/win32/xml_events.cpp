// XmlLite, the system's XML reader, loaded from the system folder on first
// use (so the DLL's import table names only system DLLs), reading the byte
// source through a small IStream over XmlFeed (the checks and conversions
// both builds share). DTDs are parsed for their syntax only: no resolver is
// set, so no external DTD or entity is fetched, and a DOCTYPE whose internal
// subset declares entities is refused before any is used.
#include <windows.h>
#include <objidl.h>
#include <xmllite.h>

#include <string.h>

#include <string>
#include <vector>

#include "platform/xml_events.h"
#include "platform/xml_feed.h"

namespace platform {
namespace {

const int kReadsPastEnd = 8;

typedef HRESULT(WINAPI* CreateXmlReaderFn)(REFIID, void**, IMalloc*);

CreateXmlReaderFn LoadXmlLite() {
  static const CreateXmlReaderFn create = [] () -> CreateXmlReaderFn {
    char path[MAX_PATH + 16];
    UINT length = GetSystemDirectoryA(path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    lstrcpyA(path + length, "\\xmllite.dll");
    HMODULE module = LoadLibraryA(path);
    if (!module) return nullptr;
    return reinterpret_cast<CreateXmlReaderFn>(
        reinterpret_cast<void*>(GetProcAddress(module, "CreateXmlReader")));
  }();
  return create;
}

// The byte source as a read-only, forward-only stream of what XmlFeed
// makes of it: ASCII but for names, checked as the native reader checks.
class SourceStream : public IStream {
 public:
  explicit SourceStream(ByteSource* source) : source_(source) {}
  bool failed() const { return failed_; }
  XmlFeedStatus feed_status() const { return feed_status_; }
  // Whether the DOCTYPE declared an entity: refused, as natively.
  bool entity_declared() const { return feed_.entity_declared(); }
  // The reader kept asking after the end: a document cut short.
  bool overrun() const { return reads_past_end_ > kReadsPastEnd; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (id == __uuidof(IUnknown) || id == __uuidof(ISequentialStream) ||
        id == __uuidof(IStream)) {
      *object = static_cast<IStream*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // Lives on the caller's stack, past the reader that holds it.
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override { return --references_; }

  HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG capacity, ULONG* count) override {
    // No exception may cross the system's reader: no memory fails the read.
    try {
      return ReadPieces(buffer, capacity, count);
    } catch (...) {
      if (count) *count = 0;
      failed_ = true;
      return STG_E_READFAULT;
    }
  }
  HRESULT ReadPieces(void* buffer, ULONG capacity, ULONG* count) {
    if (count) *count = 0;
    ULONG filled = 0;
    while (filled < capacity) {
      if (pending_at_ == pending_.size() && !Refill()) break;
      size_t take = pending_.size() - pending_at_;
      if (take > capacity - filled) take = capacity - filled;
      memcpy(static_cast<char*>(buffer) + filled, pending_.data() + pending_at_, take);
      pending_at_ += take;
      filled += static_cast<ULONG>(take);
    }
    if (filled == capacity && filled > 4) {
      // A full read never ends inside a name's UTF-8 letter: an incomplete
      // one waits for the next read.
      const unsigned char* bytes = static_cast<const unsigned char*>(buffer);
      ULONG lead = filled - 1;
      while (lead > filled - 4 && (bytes[lead] & 0xC0) == 0x80) --lead;
      unsigned char first = bytes[lead];
      ULONG length = first < 0x80 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
      if (first >= 0xC0 && filled - lead < length) {
        pending_at_ -= filled - lead;
        filled = lead;
      }
    }
    if (count) *count = filled;
    delivered_ += filled;
    if (filled == 0 && ++reads_past_end_ > kReadsPastEnd) return STG_E_READFAULT;
    // A failure after the first bytes shows as the end: Wine's reader, told
    // of a fault inside a text or a comment, asks again without end (and
    // asserts on an end before any byte).
    if (failed_ || feed_status_ != kXmlFeedOk) {
      if (delivered_ == 0) return STG_E_READFAULT;
      return filled > 0 ? S_OK : S_FALSE;
    }
    return filled == capacity || (filled > 0 && !ended_) ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override { return STG_E_ACCESSDENIED; }
  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*,
                                   ULARGE_INTEGER*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }

 private:
  // The next piece of the source, as the feed makes it, into pending_ (kept
  // from pending_at_); false at the end or after a failure.
  bool Refill() {
    pending_.erase(0, pending_at_);
    pending_at_ = 0;
    while (pending_.empty()) {
      if (ended_ || feed_status_ != kXmlFeedOk) return false;
      char chunk[kChunk];
      long got = source_->Read(chunk, sizeof chunk);
      if (got < 0) {
        ended_ = failed_ = true;
        return false;
      }
      if (got == 0) {
        ended_ = true;
        feed_status_ = feed_.Finish(&pending_);
      } else {
        feed_status_ = feed_.Feed(chunk, static_cast<size_t>(got), &pending_);
      }
    }
    return true;  // what came before a failure goes first
  }

  static const size_t kChunk = 16 * 1024;
  ByteSource* source_;
  ULONG references_ = 1;
  XmlFeed feed_;
  XmlFeedStatus feed_status_ = kXmlFeedOk;
  std::string pending_;  // bytes for the reader, from pending_at_
  size_t pending_at_ = 0;
  int reads_past_end_ = 0;
  uint64_t delivered_ = 0;
  bool ended_ = false;
  bool failed_ = false;
};

void ToUtf8(const WCHAR* text, UINT length, std::string& out) {
  out.clear();
  if (length == 0) return;
  int size = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0,
                                 nullptr, nullptr);
  if (size <= 0) return;
  out.resize(static_cast<size_t>(size));
  WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), &out[0], size, nullptr,
                      nullptr);
}

class XmlLiteRun {
 public:
  XmlLiteRun(IXmlReader* reader, XmlEventHandler* handler, int max_depth)
      : reader_(reader), handler_(handler), max_depth_(max_depth) {}

  XmlParseResult Run(SourceStream* stream) {
    reader_->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Parse);
    reader_->SetProperty(XmlReaderProperty_XmlResolver, 0);
    if (FAILED(reader_->SetInput(stream))) return kXmlUnavailable;
    XmlNodeType type;
    HRESULT hr;
    XmlParseResult result = kXmlOk;
    while (result == kXmlOk && !stream->overrun() && (hr = reader_->Read(&type)) == S_OK)
      result = Node(type);
    if (stream->entity_declared()) return kXmlEntitiesRefused;
    if (result != kXmlOk) return result;
    if (stream->failed()) return kXmlReadFailed;
    if (stream->feed_status() == kXmlFeedTooLong) return kXmlTooLong;
    if (stream->feed_status() != kXmlFeedOk) return kXmlMalformed;
    if (stream->overrun()) return seen_root_ && depth_ == 0 ? kXmlOk : kXmlMalformed;
    if (hr == static_cast<HRESULT>(SC_E_MAXELEMENTDEPTH)) return kXmlTooDeep;
    if (hr != S_FALSE || !seen_root_ || depth_ != 0) return kXmlMalformed;
    return kXmlOk;
  }

 private:
  XmlParseResult Node(XmlNodeType type) {
    switch (type) {
      case XmlNodeType_Element:
        return Element();
      case XmlNodeType_EndElement:
        --depth_;
        if (!QualifiedName(name_)) return kXmlMalformed;
        return handler_->EndElement(name_.c_str()) ? kXmlOk : kXmlStopped;
      case XmlNodeType_Text:
      case XmlNodeType_CDATA:
      case XmlNodeType_Whitespace:
        if (depth_ == 0) return kXmlOk;  // blanks around the root element
        if (!Value(text_)) return kXmlMalformed;
        return handler_->Text(text_.data(), text_.size()) ? kXmlOk : kXmlStopped;
      case XmlNodeType_DocumentType:
        if (!Value(text_)) return kXmlMalformed;
        return text_.find("<!ENTITY") != std::string::npos ? kXmlEntitiesRefused : kXmlOk;
      default:
        return kXmlOk;
    }
  }

  XmlParseResult Element() {
    seen_root_ = true;
    if (++depth_ > max_depth_) return kXmlTooDeep;
    if (!QualifiedName(name_)) return kXmlMalformed;
    bool empty = reader_->IsEmptyElement() != FALSE;
    size_t count = 0;
    for (HRESULT hr = reader_->MoveToFirstAttribute(); hr == S_OK;
         hr = reader_->MoveToNextAttribute()) {
      if (attribute_texts_.size() < 2 * (count + 1)) attribute_texts_.resize(2 * (count + 1));
      if (!QualifiedName(attribute_texts_[2 * count]) || !Value(attribute_texts_[2 * count + 1]))
        return kXmlMalformed;
      ++count;
    }
    reader_->MoveToElement();
    attributes_.clear();
    for (size_t i = 0; i < count; ++i)
      attributes_.push_back(
          XmlAttribute{attribute_texts_[2 * i].c_str(), attribute_texts_[2 * i + 1].c_str()});
    if (!handler_->StartElement(name_.c_str(), attributes_.data(), count)) return kXmlStopped;
    if (!empty) return kXmlOk;
    --depth_;
    return handler_->EndElement(name_.c_str()) ? kXmlOk : kXmlStopped;
  }

  bool QualifiedName(std::string& out) {
    const WCHAR* name = nullptr;
    UINT length = 0;
    if (FAILED(reader_->GetQualifiedName(&name, &length))) return false;
    ToUtf8(name, length, out);
    return true;
  }

  bool Value(std::string& out) {
    const WCHAR* value = nullptr;
    UINT length = 0;
    if (FAILED(reader_->GetValue(&value, &length))) return false;
    ToUtf8(value, length, out);
    return true;
  }

  IXmlReader* reader_;
  XmlEventHandler* handler_;
  int max_depth_;
  int depth_ = 0;
  bool seen_root_ = false;
  std::string name_;
  std::string text_;
  std::vector<std::string> attribute_texts_;  // name, value, name, value, ...
  std::vector<XmlAttribute> attributes_;
};

}  // namespace

XmlParseResult ParseXml(ByteSource* source, XmlEventHandler* handler, int max_depth) {
  CreateXmlReaderFn create = LoadXmlLite();
  if (!create) return kXmlUnavailable;
  IXmlReader* reader = nullptr;
  if (FAILED(create(__uuidof(IXmlReader), reinterpret_cast<void**>(&reader), nullptr)) ||
      !reader)
    return kXmlUnavailable;
  SourceStream stream(source);
  XmlParseResult result = XmlLiteRun(reader, handler, max_depth).Run(&stream);
  reader->Release();
  return result;
}

}  // namespace platform
