#include "ruutix/http/url.h"

#include <string.h>

#include "ruutix/text/bounded_text.h"
#include "ruutix/text/decimal_digits.h"

namespace ruutix {

namespace {

// Port numbers above this are not kept growing while parsed (no overflow).
const int32_t kPortCeiling = 99999;

// [from, from + length) into `out`, cut to fit, upper-cased when asked.
void CopyPart(const char* from, size_t length, char* out, size_t out_size, bool upper) {
  size_t n = CopyBytes(out, out_size, from, length);
  if (upper)
    for (size_t i = 0; i < n; ++i)
      if (out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
}

}  // namespace

void ParseUrl(const char* url, char* scheme, size_t scheme_size, char* host, size_t host_size,
              char* path, size_t path_size, int32_t* port) {
  scheme[0] = host[0] = path[0] = '\0';
  *port = 80;
  const char* colon = strchr(url, ':');
  size_t rest;
  if (colon) {
    CopyPart(url, static_cast<size_t>(colon - url), scheme, scheme_size, true);
    rest = static_cast<size_t>(colon - url) + 1;
  } else {
    CopyPart("HTTP", 4, scheme, scheme_size, false);
    rest = 0;
  }
  if (url[rest] == '/' && url[rest + 1] == '/') rest += 2;
  size_t end = rest;
  while (url[end] != '\0' && IsHostChar(url[end])) ++end;
  CopyPart(url + end, strlen(url + end), path, path_size, false);

  // The host part, cut at its first colon, which introduces the port.
  size_t host_end = rest;
  while (host_end < end && url[host_end] != ':') ++host_end;
  CopyPart(url + rest, host_end - rest, host, host_size, true);
  if (host_end < end)
    *port = static_cast<int32_t>(ReadDecimalInRange(url + host_end + 1, end - host_end - 1,
                                                    kPortCeiling));
}

bool IsHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '-' || c == '.' || c == ':';
}

}  // namespace ruutix
