// An http:// or https:// GET whose body is read as a stream, for a guide
// file published at a URL. Windows: WinHTTP (the system's proxy settings,
// certificate checks and redirects). POSIX: libcurl.
#ifndef PLATFORM_GUIDE_DOWNLOAD_H
#define PLATFORM_GUIDE_DOWNLOAD_H

#include <memory>

#include "platform/byte_source.h"

namespace platform {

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
std::unique_ptr<ByteSource> OpenDownload(const char* url, const DownloadLimits& limits,
                                         const char* ca_file = nullptr);

// Whether OpenDownload takes a `ca_file`: not on Windows, whose WinHTTP
// trusts the system's store only (it ignores the file there).
bool DownloadTrustsCaFile();

}  // namespace platform

#endif
