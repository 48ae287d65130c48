// HttpClient: fetches one resource with an HTTP/1.0 GET request and gives
// the reply's body as raw bytes. No connection is kept between exchanges.
//
// An exchange, from the connect to the close, ends after kNetworkTimeoutMs
// in all; a receive error or time-out once connected fails the exchange,
// while the peer's orderly close ends the header or the body. See
// http_reply.h for what of the reply is read.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "platform/sockets.h"
#include "ruutix/http/deadline.h"
#include "ruutix/http/http_reply.h"

namespace ruutix {

// How long one exchange may take, the connect and every receive together.
const int kNetworkTimeoutMs = 30000;

// What one client works with: the shipped values, or a test's own.
struct HttpClientOptions {
  // How long one exchange may take in all.
  int timeout_ms = kNetworkTimeoutMs;
  // Host names looked up by `resolver` (given the upper-cased host)
  // instead of the system; null: the system's lookup.
  uint32_t (*resolver)(const char* host) = nullptr;
};

class HttpClient {
 public:
  HttpClient() = default;
  explicit HttpClient(const HttpClientOptions& options) : options_(options) {}
  virtual ~HttpClient();

  // One exchange with the body received straight into `buffer`, at most
  // `capacity` bytes (ReadReplyInto's results; *length on kWhole, and
  // *end_given when asked for).
  ReplyResult ExchangeInto(const char* url, char* buffer, size_t capacity, size_t* length,
                           bool* end_given = nullptr);

  // First IPv4 address in network byte order, or 0, through the options'
  // resolver when they have one.
  uint32_t ResolveHost(const char* host) const;
  // Hands the text's bytes to the socket in one send; the result is not used.
  static void SendText(platform::SocketHandle socket, const char* text);

 private:
  // What one exchange works with.
  struct Connection {
    char host[256];   // at most 255 characters
    char path[1024];  // at most 1023
    uint16_t port;
    uint32_t address;
    platform::SocketHandle socket;
  };
  // The URL parsed, a socket made and the host looked up; false when the
  // URL is not HTTP or any step fails (no socket is left open then).
  bool Prepare(const char* url, Connection* connection) const;
  // Connects within `deadline` and sends the request; false when the
  // connect fails (the socket is closed then).
  static bool ConnectAndSend(Connection* connection, const Deadline& deadline);

  HttpClientOptions options_;
};

}  // namespace ruutix
