// libcurl through its multi interface, so the body is pulled as the reader
// asks for it: the write callback fills a bounded buffer and pauses the
// transfer when it is full; Read drains it and resumes.
#include <curl/curl.h>
#include <string.h>
#include <strings.h>

#include <string>

#include "platform/guide_download.h"
#include "platform/monotonic_clock.h"

namespace platform {
namespace {

// One delivery must fit into the empty buffer, or the pause in OnBody could never be resolved.
const size_t kBufferCapacity = 256 * 1024;  // above CURL_MAX_WRITE_SIZE
const long kMaxRedirects = 10;
const int kPollMs = 100;

bool IsHttpUrl(const char* url) {
  return strncasecmp(url, "http://", 7) == 0 || strncasecmp(url, "https://", 8) == 0;
}

// The value of a header line "Name: value\r\n" when its name is `name`
// (in any case), without the blanks around it; "" otherwise.
std::string HeaderValue(const char* line, size_t length, const char* name) {
  const size_t name_length = strlen(name);
  if (length <= name_length || strncasecmp(line, name, name_length) != 0 ||
      line[name_length] != ':')
    return std::string();
  size_t start = name_length + 1, end = length;
  while (start < end && (line[start] == ' ' || line[start] == '\t')) ++start;
  while (end > start && strchr(" \t\r\n", line[end - 1])) --end;
  return std::string(line + start, end - start);
}

class CurlDownload : public ByteSource {
 public:
  CurlDownload(const DownloadLimits& limits, const char* ca_file, DownloadReply* reply)
      : limits_(limits), ca_file_(ca_file ? ca_file : ""), started_ms_(MonotonicMs()),
        buffer_(new char[kBufferCapacity]), reply_(reply) {}

  ~CurlDownload() override {
    if (multi_ && easy_) curl_multi_remove_handle(multi_, easy_);
    if (easy_) curl_easy_cleanup(easy_);
    if (multi_) curl_multi_cleanup(multi_);
    if (conditions_) curl_slist_free_all(conditions_);
    delete[] buffer_;
  }

  // The request's If-None-Match and If-Modified-Since, from the usable values.
  bool SetConditions(const DownloadValidators& send) {
    if (IsUsableValidator(send.etag)) Condition("If-None-Match: " + send.etag);
    if (IsUsableValidator(send.last_modified))
      Condition("If-Modified-Since: " + send.last_modified);
    return !failed_;
  }

  bool Start(const char* url) {
    easy_ = curl_easy_init();
    multi_ = curl_multi_init();
    if (!easy_ || !multi_) return false;
    curl_easy_setopt(easy_, CURLOPT_URL, url);
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    // An https guide is never fetched on over plain http (WinHTTP refuses that too).
    const bool secure = strncmp(url, "https://", 8) == 0;
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_USERAGENT, "Ruutix");
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.first_byte_ms));
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.total_ms));
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlDownload::OnBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlDownload::OnHeader);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    if (conditions_) curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, conditions_);
    if (!ca_file_.empty()) {
      curl_easy_setopt(easy_, CURLOPT_CAINFO, ca_file_.c_str());
      curl_easy_setopt(easy_, CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    }
    return curl_multi_add_handle(multi_, easy_) == CURLM_OK;
  }

  // A failure is reported ahead of bytes buffered in the same Pump, while a normal end is reported
  // only after the buffer is drained.
  long Read(char* out, size_t capacity) override {
    for (;;) {
      if (failed_) return -1;
      if (length_ > 0) {
        size_t count = length_ < capacity ? length_ : capacity;
        memcpy(out, buffer_ + start_, count);
        start_ += count;
        length_ -= count;
        if (length_ == 0) start_ = 0;
        return static_cast<long>(count);
      }
      if (finished_) return 0;
      if (!Pump()) failed_ = true;
    }
  }

  int FailedStatus() const override { return status_; }

 private:
  // Moves the transfer on by one wait; false once it has failed.
  bool Pump() {
    uint32_t elapsed = MonotonicMs() - started_ms_;
    if (!body_started_ && elapsed > static_cast<uint32_t>(limits_.first_byte_ms)) return false;
    if (elapsed > static_cast<uint32_t>(limits_.total_ms)) return false;
    if (paused_) {
      paused_ = false;
      if (curl_easy_pause(easy_, CURLPAUSE_CONT) != CURLE_OK) return false;
      if (refused_) return false;
      if (length_ > 0) return true;
    }
    int running = 0;
    if (curl_multi_perform(multi_, &running) != CURLM_OK) return false;
    if (refused_) return false;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      if (message->data.result != CURLE_OK || StatusCode() != 200) {
        if (StatusCode() != 200) status_ = static_cast<int>(StatusCode());
        if (status_ == 304 && conditions_ && reply_) reply_->not_modified = true;
        return false;
      }
      if (reply_) reply_->validators = seen_;
      finished_ = true;
      return true;
    }
    if (length_ == 0 && running > 0) curl_multi_poll(multi_, nullptr, 0, kPollMs, nullptr);
    return true;
  }

  long StatusCode() const {
    long code = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
    return code;
  }

  static size_t OnBody(char* data, size_t, size_t count, void* user) {
    CurlDownload* self = static_cast<CurlDownload*>(user);
    if (!self->body_started_) {
      if (self->StatusCode() != 200) {
        self->status_ = static_cast<int>(self->StatusCode());
        self->refused_ = true;
        return 0;  // ends the transfer with an error
      }
      self->body_started_ = true;
      if (self->reply_) self->reply_->validators = self->seen_;
    }
    if (count == 0) return 0;
    if (self->start_ + self->length_ + count > kBufferCapacity) {
      if (self->start_ > 0) {
        memmove(self->buffer_, self->buffer_ + self->start_, self->length_);
        self->start_ = 0;
      }
      if (self->length_ + count > kBufferCapacity) {
        self->paused_ = true;
        return CURL_WRITEFUNC_PAUSE;  // delivered again after the resume
      }
    }
    memcpy(self->buffer_ + self->start_ + self->length_, data, count);
    self->length_ += count;
    return count;
  }

  void Condition(const std::string& line) {
    curl_slist* more = curl_slist_append(conditions_, line.c_str());
    if (!more) failed_ = true;
    else conditions_ = more;
  }

  // Each header line of each reply (redirects included): the last reply's
  // usable validators are kept.
  static size_t OnHeader(char* data, size_t, size_t count, void* user) {
    CurlDownload* self = static_cast<CurlDownload*>(user);
    if (count >= 5 && strncmp(data, "HTTP/", 5) == 0) self->seen_ = DownloadValidators();
    std::string etag = HeaderValue(data, count, "ETag");
    if (IsUsableValidator(etag)) self->seen_.etag = etag;
    std::string modified = HeaderValue(data, count, "Last-Modified");
    if (IsUsableValidator(modified)) self->seen_.last_modified = modified;
    return count;
  }

  DownloadLimits limits_;
  std::string ca_file_;  // empty: the system's authorities
  uint32_t started_ms_;
  CURL* easy_ = nullptr;
  CURLM* multi_ = nullptr;
  char* buffer_;
  size_t start_ = 0;   // first unread byte of buffer_
  size_t length_ = 0;  // unread bytes from start_
  bool body_started_ = false;
  bool paused_ = false;
  bool refused_ = false;
  bool finished_ = false;
  bool failed_ = false;
  int status_ = 0;  // the status other than 200 that ended the transfer
  DownloadReply* reply_;                  // null: not asked for
  curl_slist* conditions_ = nullptr;      // null: an unconditional GET
  DownloadValidators seen_;               // of the reply now coming
};

// The static local runs libcurl's setup once, even when first downloads start on several threads,
// and keeps a failed result.
bool GlobalInit() {
  static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ok;
}

}  // namespace

std::unique_ptr<ByteSource> OpenDownload(const char* url, const DownloadLimits& limits,
                                         const char* ca_file, const DownloadValidators* send,
                                         DownloadReply* reply) {
  if (!IsHttpUrl(url) || !GlobalInit()) return nullptr;
  if (reply) *reply = DownloadReply();
  std::unique_ptr<CurlDownload> download(new CurlDownload(limits, ca_file, reply));
  if (send && !download->SetConditions(*send)) return nullptr;
  if (!download->Start(url)) return nullptr;
  return std::unique_ptr<ByteSource>(download.release());
}

bool DownloadTrustsCaFile() { return true; }

}  // namespace platform
