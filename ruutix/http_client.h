// HttpClient: fetches one resource with an HTTP/1.0 GET request and gives
// the reply's body as raw bytes. No connection is kept between exchanges.
#ifndef RUUTIX_HTTP_CLIENT_H
#define RUUTIX_HTTP_CLIENT_H

#include <stddef.h>
#include <stdint.h>

#include <string>

namespace ruutix {

// The text HttpClient::Request throws (as a const char*) on failure.
extern const char kNetworkError[];

class HttpClient {
 public:
  virtual ~HttpClient();

  // One exchange. On success `body` receives the reply's body; on failure
  // it is left unchanged and kNetworkError is thrown.
  void Request(const char* url, std::string* body);
  // The work of Request: 0 on success, 1 on failure.
  int Exchange(const char* url, std::string* body);

  static void ParseUrl(const char* url, char* scheme, size_t scheme_size, char* host,
                       size_t host_size, char* path, size_t path_size, int32_t* port);
  static bool IsHostChar(char c);
  // First IPv4 address in network byte order, or 0.
  static uint32_t ResolveHost(const char* host);
};

}  // namespace ruutix

#endif
