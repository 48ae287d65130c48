#include "ruutix/http/http_client.h"

#include <string.h>

#include "platform/monotonic_clock.h"
#include "ruutix/http/deadline.h"
#include "ruutix/http/http_reply.h"
#include "ruutix/http/url.h"

namespace ruutix {

const char kNetworkError[] = "Network error";

namespace {

const size_t kSchemeSize = 20;
const size_t kHostSize = 256;
const size_t kPathSize = 1024;

int timeout_override_ms = 0;
HttpClient::Resolver resolver_override = nullptr;

int TimeoutMs() { return timeout_override_ms > 0 ? timeout_override_ms : kNetworkTimeoutMs; }

const char* const kRequestHeaderLines[] = {
    ("Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/vnd.ms-excel, "
     "application/msword, application/vnd.ms-powerpoint, */*\r\n"),  // one line
    "Accept-Language: en-us\r\n",
    // No content coding: the body is handed on exactly as it comes.
    "Accept-Encoding: identity\r\n",
    "User-Agent: Mozilla/4.0\r\n",
};

struct SocketReceive {
  platform::SocketHandle socket;
};

int ReceiveFromSocket(void* context, char* buffer, int capacity, int timeout_ms) {
  return platform::ReceiveBytes(static_cast<SocketReceive*>(context)->socket, buffer, capacity,
                                timeout_ms);
}

}  // namespace

HttpClient::~HttpClient() {}

void HttpClient::Request(const char* url, std::string* body) {
  std::string work;
  if (Exchange(url, &work) != 0) throw kNetworkError;
  body->swap(work);
}

int HttpClient::Exchange(const char* url, std::string* body) {
  char scheme[kSchemeSize];
  char host[kHostSize];
  char path[kPathSize];
  int32_t port;
  ParseUrl(url ? url : "", scheme, sizeof scheme, host, sizeof host, path, sizeof path, &port);
  if (strcmp(scheme, "HTTP") != 0) return 1;
  if (port < 1 || port > 65535) return 1;  // would connect to some other port
  if (!platform::StartSockets()) return 1;
  platform::SocketHandle socket = platform::OpenTcpSocket();
  if (socket == platform::kNoSocket) return 1;
  uint32_t address = ResolveHost(host);
  // From the connect to the close, the exchange has one budget in all, so
  // a peer that drips bytes cannot keep it going.
  Deadline deadline(&platform::MonotonicMs, TimeoutMs());
  if (address == 0 || !platform::ConnectSocket(socket, address, static_cast<uint16_t>(port),
                                               deadline.RemainingMs())) {
    platform::CloseSocket(socket);
    return 1;
  }
  if (path[0] == '\0') strcpy(path, "/");

  // Each item goes out as soon as it is formed.
  SendText(socket, "GET ");
  SendText(socket, path);
  SendText(socket, " HTTP/1.0\r\n");
  for (const char* line : kRequestHeaderLines) SendText(socket, line);
  char host_line[sizeof "Host: " + kHostSize + 2];
  strcpy(host_line, "Host: ");
  strcat(host_line, host);
  strcat(host_line, "\r\n");
  SendText(socket, host_line);
  SendText(socket, "\r\n");

  SocketReceive from{socket};
  bool ok = ReadReply(&ReceiveFromSocket, &from, deadline, body);
  platform::CloseSocket(socket);
  return ok ? 0 : 1;
}

uint32_t HttpClient::ResolveHost(const char* host) {
  // Starting is counted by the system and cheap once started; it lets a
  // lookup run before any exchange.
  // An empty name would give the local machine's own address under Windows.
  if (host[0] == '\0' || !platform::StartSockets()) return 0;
  if (resolver_override) return resolver_override(host);
  return platform::ResolveHostIPv4(host);
}

void HttpClient::SendText(platform::SocketHandle socket, const char* text) {
  platform::SendBytes(socket, text, static_cast<int>(strlen(text)));
}

void HttpClient::OverrideTimeoutForTests(int timeout_ms) { timeout_override_ms = timeout_ms; }

void HttpClient::OverrideResolverForTests(Resolver resolver) { resolver_override = resolver; }

}  // namespace ruutix
