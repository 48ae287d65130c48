// ParseUrl on any URL and any buffer sizes. Input: three bytes
// for the scheme, host and path sizes (1 to 256), then the URL up to its
// first zero. The buffers are allocated at exactly their size, so the
// sanitizer sees any write past one.
#include <ctype.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <memory>
#include <string>

#include "ruutix/http/url.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const size_t scheme_size = 1 + data[0], host_size = 1 + data[1], path_size = 1 + data[2];
  std::string url(reinterpret_cast<const char*>(data) + 3, size - 3);
  url = url.c_str();
  std::unique_ptr<char[]> scheme(new char[scheme_size]);
  std::unique_ptr<char[]> host(new char[host_size]);
  std::unique_ptr<char[]> path(new char[path_size]);
  int32_t port = -12345;
  ruutix::ParseUrl(url.c_str(), scheme.get(), scheme_size, host.get(), host_size,
                               path.get(), path_size, &port);

  if (strnlen(scheme.get(), scheme_size) >= scheme_size) __builtin_trap();
  if (strnlen(host.get(), host_size) >= host_size) __builtin_trap();
  if (strnlen(path.get(), path_size) >= path_size) __builtin_trap();
  if (port < 0 || port > 99999) __builtin_trap();
  for (const char* c = host.get(); *c; ++c)
    if (!ruutix::IsHostChar(*c) || *c == ':' || islower(static_cast<unsigned char>(*c)))
      __builtin_trap();
  for (const char* c = scheme.get(); *c; ++c)
    if (*c >= 'a' && *c <= 'z') __builtin_trap();
  // The path is the end of the URL as given, cut to its buffer.
  size_t path_length = strlen(path.get());
  size_t rest = url.find_first_not_of(
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.:",
      url.find(':') == std::string::npos
          ? (url.compare(0, 2, "//") == 0 ? 2 : 0)
          : url.find(':') + 1 + (url.compare(url.find(':') + 1, 2, "//") == 0 ? 2 : 0));
  std::string tail = rest == std::string::npos ? std::string() : url.substr(rest);
  if (tail.compare(0, path_length, path.get()) != 0) __builtin_trap();
  if (path_length != tail.size() && path_length != path_size - 1) __builtin_trap();
  return 0;
}
