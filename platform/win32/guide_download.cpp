// WinHTTP, synchronous: the system's proxy settings, certificate checks and
// redirects. The request is sent on the first Read; each wait for data is
// given what is left of the current limit (the first byte's, then the
// total's), so a trickling stream ends in bounded time. The send and the
// wait for the headers are one call, whose receives some WinHTTPs time one
// by one and whose headers they keep without end: a watch (exchange_watch.h)
// ends that call at the first byte's limit, or once the process has grown by
// far more than headers take, beside WinHTTP's own header cap.
#include <windows.h>
#include <winhttp.h>

#include <string>

#include "platform/guide_download.h"
#include "platform/monotonic_clock.h"
#include "platform/win32/exchange_watch.h"

namespace platform {
namespace {

const DWORD kMaxRedirects = 10;
// Headers beyond this fail the reply (libcurl's cap is of the same size).
const DWORD kMaxHeaderBytes = 256 * 1024;
// What the process may grow by while it waits for the headers: some
// WinHTTPs keep each header about four times over, and 256 KiB of them take
// a few MB; the libraries of a first https request take some too.
const size_t kMaxGrowthInHeaders = 32 * 1024 * 1024;
// Windows 8.1 and later: the user's own proxy settings, as the browser's.
const DWORD kAccessTypeAutomaticProxy = 4;

// Converts from the ANSI code page; a failed conversion gives an empty string, which Open refuses.
// The -1 makes the size count the terminating zero: "ab" gives 3, and the last resize cuts it to
// 2.
std::wstring Wide(const char* text) {
  int size = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (size <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], size);
  wide.resize(static_cast<size_t>(size - 1));
  return wide;
}

// A header's value of the reply (by its WINHTTP_QUERY_ index) when it is a
// usable validator; "" otherwise.
std::string ValidatorHeader(HINTERNET request, DWORD query) {
  wchar_t wide[kMaxValidatorBytes + 2];
  DWORD size = sizeof wide;  // in bytes; a longer value fails the query
  if (!WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, wide, &size,
                           WINHTTP_NO_HEADER_INDEX))
    return std::string();
  std::string value;
  for (DWORD i = 0; i < size / sizeof(wchar_t); ++i) {
    if (wide[i] > 0x7E) return std::string();
    value += static_cast<char>(wide[i]);
  }
  return IsUsableValidator(value) ? value : std::string();
}

class WinHttpDownload : public ByteSource {
 public:
  WinHttpDownload(const DownloadLimits& limits, DownloadReply* reply)
      : limits_(limits), started_ms_(MonotonicMs()), reply_(reply) {}

  // The request's If-None-Match and If-Modified-Since, from the usable values.
  bool SetConditions(const DownloadValidators& send) {
    std::wstring lines;
    if (IsUsableValidator(send.etag)) lines += L"If-None-Match: " + Wide(send.etag.c_str()) + L"\r\n";
    if (IsUsableValidator(send.last_modified))
      lines += L"If-Modified-Since: " + Wide(send.last_modified.c_str()) + L"\r\n";
    if (lines.empty()) return true;
    conditional_ = true;
    return WinHttpAddRequestHeaders(request_, lines.c_str(), static_cast<DWORD>(-1),
                                    WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE) != 0;
  }

  // Closes children before parents; a handle is null when Open gave up before reaching it.
  ~WinHttpDownload() override {
    if (request_) WinHttpCloseHandle(request_);
    if (connection_) WinHttpCloseHandle(connection_);
    if (session_) WinHttpCloseHandle(session_);
  }

  bool Open(const char* url) {
    std::wstring wide = Wide(url);
    URL_COMPONENTS parts;
    ZeroMemory(&parts, sizeof parts);
    parts.dwStructSize = sizeof parts;
    // A length of -1 asks for pointers into `wide` instead of copies. The parts therefore have no
    // terminating zero and hold only as long as `wide` does.
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (wide.empty() || !WinHttpCrackUrl(wide.c_str(), 0, 0, &parts)) return false;
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)
      return false;
    std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    // The query follows the path directly in `wide`, so one length covers both: "/a" and "?b=1"
    // give the six characters "/a?b=1".
    std::wstring object(parts.lpszUrlPath, parts.dwUrlPathLength + parts.dwExtraInfoLength);
    if (object.empty()) object = L"/";

    session_ = WinHttpOpen(L"Ruutix", kAccessTypeAutomaticProxy, WINHTTP_NO_PROXY_NAME,
                           WINHTTP_NO_PROXY_BYPASS, 0);
    // Systems that do not know the automatic type refuse it; WinHTTP's default proxy setting is
    // used there.
    if (!session_)
      session_ = WinHttpOpen(L"Ruutix", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                             WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
    if (!session_) return false;
    connection_ = WinHttpConnect(session_, host.c_str(), parts.nPort, 0);
    if (!connection_) return false;
    DWORD flags = parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0;
    request_ = WinHttpOpenRequest(connection_, L"GET", object.c_str(), nullptr,
                                  WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, flags);
    if (!request_) return false;
    DWORD redirects = kMaxRedirects;
    WinHttpSetOption(request_, WINHTTP_OPTION_MAX_HTTP_AUTOMATIC_REDIRECTS, &redirects,
                     sizeof redirects);
    return true;
  }

  long Read(char* buffer, size_t capacity) override {
    if (failed_) return -1;
    if (ended_) return 0;
    if (!sent_) {
      sent_ = true;
      if (!Send()) return Fail();
    }
    int left = LeftMs();
    if (left <= 0) return Fail();
    SetTimeouts(left);
    DWORD available = 0;
    if (!WinHttpQueryDataAvailable(request_, &available)) return Fail();
    // The wait may have used up the time, and data that came too late is dropped.
    if (LeftMs() <= 0) return Fail();
    if (available == 0) {
      ended_ = true;
      return 0;
    }
    // What does not fit in the buffer stays with WinHTTP for the next Read.
    DWORD wanted = available < capacity ? available : static_cast<DWORD>(capacity);
    DWORD got = 0;
    if (!WinHttpReadData(request_, buffer, wanted, &got)) return Fail();
    if (got == 0) {
      ended_ = true;
      return 0;
    }
    // From now on LeftMs measures against total_ms instead of the first byte's limit.
    body_started_ = true;
    return static_cast<long>(got);
  }

  int FailedStatus() const override { return status_; }

 private:
  // Every wait of the request, the wait for the reply's headers included.
  void SetTimeouts(int ms) {
    // `ms` must be above 0, since WinHTTP takes 0 as no time-out at all; both callers check this
    // first.
    WinHttpSetTimeouts(request_, ms, ms, ms, ms);
    DWORD value = static_cast<DWORD>(ms);
    WinHttpSetOption(request_, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &value, sizeof value);
  }

  long Fail() {
    failed_ = true;
    return -1;
  }

  // What is left of the limit that applies now, in milliseconds.
  int LeftMs() const {
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives
    // 32.
    int elapsed = static_cast<int>(MonotonicMs() - started_ms_);
    int limit = body_started_ ? limits_.total_ms : limits_.first_byte_ms;
    // The total caps the first byte's limit: with 5000 and 3000, after 1000 ms, 2000 are left.
    if (limits_.total_ms < limit) limit = limits_.total_ms;
    return limit - elapsed;
  }

  bool Send() {
    int left = LeftMs();
    if (left <= 0) return false;
    SetTimeouts(left);
    DWORD header_cap = kMaxHeaderBytes;
    WinHttpSetOption(request_, WINHTTP_OPTION_MAX_RESPONSE_HEADER_SIZE, &header_cap,
                     sizeof header_cap);
    {
      ExchangeWatch watch(request_, MonotonicMs() + static_cast<uint32_t>(left),
                          kMaxGrowthInHeaders);
      const bool answered =
          WinHttpSendRequest(request_, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA,
                             0, 0, 0) &&
          WinHttpReceiveResponse(request_, nullptr);
      // A connection the watch shut may still look like a whole reply.
      if (!answered || watch.Fired()) return false;
    }
    DWORD status = 0;
    DWORD size = sizeof status;
    if (!WinHttpQueryHeaders(request_, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size,
                             WINHTTP_NO_HEADER_INDEX))
      return false;
    if (status != 200) status_ = static_cast<int>(status);
    if (reply_) {
      reply_->not_modified = status == 304 && conditional_;
      if (status == 200) {
        reply_->validators.etag = ValidatorHeader(request_, WINHTTP_QUERY_ETAG);
        reply_->validators.last_modified = ValidatorHeader(request_, WINHTTP_QUERY_LAST_MODIFIED);
      }
    }
    return status == 200;
  }

  DownloadLimits limits_;
  uint32_t started_ms_;
  HINTERNET session_ = nullptr;
  HINTERNET connection_ = nullptr;
  HINTERNET request_ = nullptr;
  bool sent_ = false;
  bool body_started_ = false;
  bool ended_ = false;
  bool failed_ = false;
  int status_ = 0;  // the status other than 200 that the reply had
  DownloadReply* reply_;      // null: not asked for
  bool conditional_ = false;  // validators were sent
};

}  // namespace

std::unique_ptr<ByteSource> OpenDownload(const char* url, const DownloadLimits& limits,
                                         const char*, const DownloadValidators* send,
                                         DownloadReply* reply) {
  if (reply) *reply = DownloadReply();
  std::unique_ptr<WinHttpDownload> download(new WinHttpDownload(limits, reply));
  if (!download->Open(url)) return nullptr;
  if (send && !download->SetConditions(*send)) return nullptr;
  return std::unique_ptr<ByteSource>(download.release());
}

bool DownloadTrustsCaFile() { return false; }

}  // namespace platform
