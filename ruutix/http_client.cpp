#include "ruutix/http_client.h"

#include <string.h>

#include "platform/monotonic_clock.h"
#include "ruutix/deadline.h"
#include "ruutix/http_reply.h"

namespace ruutix {

const char kNetworkError[] = "Network error";

namespace {

const size_t kSchemeSize = 20;
const size_t kHostSize = 256;
const size_t kPathSize = 1024;
// Port numbers above this are not kept growing while parsed (no overflow).
const int32_t kPortCeiling = 99999;

int timeout_override_ms = 0;
HttpClient::Resolver resolver_override = nullptr;

int TimeoutMs() { return timeout_override_ms > 0 ? timeout_override_ms : kNetworkTimeoutMs; }

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Copies [from, from + length) into out (capacity out_size >= 1), cut to fit.
void CopyCut(const char* from, size_t length, char* out, size_t out_size, bool upper) {
  if (length > out_size - 1) length = out_size - 1;
  for (size_t i = 0; i < length; ++i) out[i] = upper ? UpperAscii(from[i]) : from[i];
  out[length] = '\0';
}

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

void HttpClient::ParseUrl(const char* url, char* scheme, size_t scheme_size, char* host,
                          size_t host_size, char* path, size_t path_size, int32_t* port) {
  scheme[0] = host[0] = path[0] = '\0';
  *port = 80;
  const char* colon = strchr(url, ':');
  size_t rest;
  if (colon) {
    CopyCut(url, static_cast<size_t>(colon - url), scheme, scheme_size, true);
    rest = static_cast<size_t>(colon - url) + 1;
  } else {
    CopyCut("HTTP", 4, scheme, scheme_size, false);
    rest = 0;
  }
  if (url[rest] == '/' && url[rest + 1] == '/') rest += 2;
  size_t end = rest;
  while (url[end] != '\0' && IsHostChar(url[end])) ++end;
  CopyCut(url + end, strlen(url + end), path, path_size, false);

  // The host part, cut at its first colon, which introduces the port.
  size_t host_end = rest;
  while (host_end < end && url[host_end] != ':') ++host_end;
  CopyCut(url + rest, host_end - rest, host, host_size, true);
  if (host_end < end) {
    int32_t value = 0;
    for (size_t i = host_end + 1; i < end && url[i] >= '0' && url[i] <= '9'; ++i) {
      value = value * 10 + (url[i] - '0');
      if (value > kPortCeiling) value = kPortCeiling;
    }
    *port = value;
  }
}

bool HttpClient::IsHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '-' || c == '.' || c == ':';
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
