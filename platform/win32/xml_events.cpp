// XmlLite, the system's XML reader, loaded from the system folder on first
// use (so the DLL's import table names only system DLLs), reading the byte
// source through a small IStream. DTDs are parsed for their syntax only: no
// resolver is set, so no external DTD or entity is fetched, and a DOCTYPE
// whose internal subset declares entities is refused before any is used.
#include <windows.h>
#include <objidl.h>
#include <xmllite.h>

#include <string.h>

#include <string>
#include <vector>

#include "platform/xml_events.h"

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

// The byte source as a read-only, forward-only stream. A document declared
// ISO-8859-1 is handed on as UTF-8 (its declaration rewritten to say so),
// since not every XmlLite reads that encoding itself.
class SourceStream : public IStream {
 public:
  explicit SourceStream(ByteSource* source) : source_(source) {}
  bool failed() const { return failed_; }
  // Whether "<!ENTITY" passed (in UTF-8, UTF-16LE or UTF-16BE) before
  // StopWatching: a reader that cannot parse an internal subset fails
  // there, and the failure is told as the refusal it amounts to.
  bool entity_declared() const { return entity_declared_; }
  void StopWatching() { watching_ = false; }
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
    if (!prolog_read_) ReadProlog();
    ULONG filled = 0;
    while (filled < capacity) {
      if (pending_at_ == pending_.size() && !Refill()) break;
      size_t take = pending_.size() - pending_at_;
      if (take > capacity - filled) take = capacity - filled;
      memcpy(static_cast<char*>(buffer) + filled, pending_.data() + pending_at_, take);
      pending_at_ += take;
      filled += static_cast<ULONG>(take);
    }
    if (filled == capacity) {
      // A full read ends before its last multi-byte character, which is
      // kept for the next read: Wine's reader turns a UTF-8 character that
      // ends a read, or that a read cuts, into wrong ones.
      const unsigned char* bytes = static_cast<const unsigned char*>(buffer);
      ULONG back = 0;
      while (back + 1 < filled && (bytes[filled - 1 - back] & 0x80)) ++back;
      if (back > 0) {
        pending_.replace(0, pending_at_,
                         std::string(reinterpret_cast<const char*>(bytes) + filled - back, back));
        pending_at_ = 0;
        filled -= back;
      }
    }
    if (count) *count = filled;
    if (failed_) return STG_E_READFAULT;
    if (filled == 0 && ++reads_past_end_ > kReadsPastEnd) return STG_E_READFAULT;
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
  // Reads the start of the document up to the end of its XML declaration
  // (or kPrologLimit bytes) and rewrites an ISO-8859-1 declaration.
  void ReadProlog() {
    prolog_read_ = true;
    char chunk[kPrologLimit];
    while (pending_.size() < kPrologLimit && pending_.find("?>") == std::string::npos) {
      long got = source_->Read(chunk, kPrologLimit - pending_.size());
      if (got <= 0) {
        ended_ = true;
        failed_ = got < 0;
        break;
      }
      pending_.append(chunk, static_cast<size_t>(got));
      Watch(chunk, static_cast<size_t>(got));
    }
    if (pending_.compare(0, 5, "<?xml") != 0) return;
    size_t declaration_end = pending_.find("?>");
    if (declaration_end == std::string::npos) return;
    static const char* const kNames[] = {"\"ISO-8859-1\"", "'ISO-8859-1'"};
    for (const char* name : kNames) {
      size_t at = Find(pending_.substr(0, declaration_end), name);
      if (at == std::string::npos) continue;
      latin1_ = true;
      std::string rest = pending_.substr(at + strlen(name));
      pending_ = pending_.substr(0, at) + "\"UTF-8\"";
      AppendUtf8(rest.data(), rest.size());
      return;
    }
  }

  // The first place of `name` in `text`, without regard to letter case.
  static size_t Find(const std::string& text, const char* name) {
    size_t length = strlen(name);
    for (size_t at = 0; at + length <= text.size(); ++at)
      if (CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, text.data() + at,
                         static_cast<int>(length), name, static_cast<int>(length)) == CSTR_EQUAL)
        return at;
    return std::string::npos;
  }

  void Watch(const char* bytes, size_t length) {
    if (!watching_ || entity_declared_) return;
    static const char kNarrow[] = "<!ENTITY";
    static const char kLittle[] = "<\0!\0E\0N\0T\0I\0T\0Y\0";
    static const char kBig[] = "\0<\0!\0E\0N\0T\0I\0T\0Y";
    watched_tail_.append(bytes, length);
    if (watched_tail_.find(kNarrow) != std::string::npos ||
        watched_tail_.find(std::string(kLittle, 16)) != std::string::npos ||
        watched_tail_.find(std::string(kBig, 16)) != std::string::npos)
      entity_declared_ = true;
    // Keep what a pattern cut by the next piece could start with.
    if (watched_tail_.size() > 15) watched_tail_.erase(0, watched_tail_.size() - 15);
  }

  void AppendUtf8(const char* latin1, size_t length) {
    for (size_t i = 0; i < length; ++i) {
      unsigned char c = static_cast<unsigned char>(latin1[i]);
      if (c < 0x80) {
        pending_ += static_cast<char>(c);
      } else {
        pending_ += static_cast<char>(0xC0 | (c >> 6));
        pending_ += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
  }

  // The next piece of the source into pending_; false at the end.
  bool Refill() {
    pending_.clear();
    pending_at_ = 0;
    if (ended_) return false;
    char chunk[kChunk];
    long got = source_->Read(chunk, sizeof chunk);
    if (got <= 0) {
      ended_ = true;
      failed_ = got < 0;
      return false;
    }
    Watch(chunk, static_cast<size_t>(got));
    if (latin1_) {
      AppendUtf8(chunk, static_cast<size_t>(got));
    } else {
      pending_.assign(chunk, static_cast<size_t>(got));
    }
    return true;
  }

  static const size_t kPrologLimit = 512;
  static const size_t kChunk = 16 * 1024;
  ByteSource* source_;
  ULONG references_ = 1;
  std::string pending_;  // bytes for the reader, from pending_at_
  size_t pending_at_ = 0;
  bool prolog_read_ = false;
  bool latin1_ = false;
  int reads_past_end_ = 0;
  bool watching_ = true;
  bool entity_declared_ = false;
  std::string watched_tail_;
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
    stream_ = stream;
    reader_->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Parse);
    reader_->SetProperty(XmlReaderProperty_XmlResolver, 0);
    if (FAILED(reader_->SetInput(stream))) return kXmlUnavailable;
    XmlNodeType type;
    HRESULT hr;
    XmlParseResult result = kXmlOk;
    while (result == kXmlOk && !stream->overrun() && (hr = reader_->Read(&type)) == S_OK)
      result = Node(type);
    if (result != kXmlOk) return result;
    if (stream->overrun()) return seen_root_ && depth_ == 0 ? kXmlOk : kXmlMalformed;
    if (stream->failed()) return kXmlReadFailed;
    if (!seen_root_ && stream->entity_declared()) return kXmlEntitiesRefused;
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
    if (!seen_root_) stream_->StopWatching();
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
  SourceStream* stream_ = nullptr;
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
