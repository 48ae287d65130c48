// An http:// or https:// GET whose body is read as a stream, for a guide
// file published at a URL. Windows: WinHTTP (the system's proxy settings,
// certificate checks and redirects). POSIX: libcurl.
#ifndef PLATFORM_GUIDE_DOWNLOAD_H
#define PLATFORM_GUIDE_DOWNLOAD_H

#include <memory>
#include <string>

#include "platform/byte_source.h"

namespace platform {

// A reply's validators, as a conditional GET sends them back. A value is
// kept (and sent) only when it is at most kMaxValidatorBytes of printable
// ASCII: it comes from outside and goes into a request header later.
const size_t kMaxValidatorBytes = 256;
struct DownloadValidators {
  std::string etag;           // ETag, sent as If-None-Match
  std::string last_modified;  // Last-Modified, sent as If-Modified-Since
};
bool IsUsableValidator(const std::string& value);

// What a download learnt from its reply's headers.
struct DownloadReply {
  bool not_modified = false;      // 304 to a request with validators
  DownloadValidators validators;  // of a 200 reply; "" where absent or unusable
};

struct DownloadLimits {
  int first_byte_ms;  // from the start until the first byte of the body
  int total_ms;       // from the start until the last byte of the body
};

// Starts the GET of `url`, following redirects. Null when the URL is not
// http(s) or the request cannot be started. The source's Read fails (-1)
// on a status other than 200 after redirects, a broken connection, a
// failed certificate check, or a limit of `limits` passed. `ca_file`, where
// DownloadTrustsCaFile holds, names a PEM file whose certificate
// authorities an https download trusts instead of the system's (checks stay
// on); null: the system's. The shipped libraries always pass null.
// `send`, when given, makes the GET conditional on its usable values; a 304
// then fails Read as any other status does, with `reply->not_modified` set.
// `reply`, when given, must outlive the source; it is filled once the
// reply's headers have come.
std::unique_ptr<ByteSource> OpenDownload(const char* url, const DownloadLimits& limits,
                                         const char* ca_file = nullptr,
                                         const DownloadValidators* send = nullptr,
                                         DownloadReply* reply = nullptr);

// Whether OpenDownload takes a `ca_file`: not on Windows, whose WinHTTP
// trusts the system's store only (it ignores the file there).
bool DownloadTrustsCaFile();

}  // namespace platform

#endif
