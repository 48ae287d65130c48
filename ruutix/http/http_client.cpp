#include "ruutix/http/http_client.h"

#include <string.h>

#include "platform/monotonic_clock.h"
#include "ruutix/http/deadline.h"
#include "ruutix/http/http_reply.h"
#include "ruutix/http/url.h"
#include "ruutix/text/bounded_text.h"

namespace ruutix {

namespace {

const size_t kSchemeSize = 20;
// The request line, the header lines and the host: room for the longest
// path and host.
const size_t kRequestSize = 2048;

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

namespace {

// The request for `path` at `host`, whole, into `out`: "GET", the path,
// the header lines and the empty line.
void FormRequest(const char* path, const char* host, char* out, size_t capacity) {
  TextBuilder request(out, capacity);
  request.Append("GET ");
  request.Append(path);
  request.Append(" HTTP/1.0\r\n");
  for (const char* line : kRequestHeaderLines) request.Append(line);
  request.Append("Host: ");
  request.Append(host);
  request.Append("\r\n\r\n");
}

}  // namespace

bool HttpClient::Prepare(const char* url, Connection* connection) const {
  char scheme[kSchemeSize];
  int32_t port;
  ParseUrl(url ? url : "", scheme, sizeof scheme, connection->host, sizeof connection->host,
           connection->path, sizeof connection->path, &port);
  if (strcmp(scheme, "HTTP") != 0) return false;
  if (port < 1 || port > 65535) return false;  // would reach some other port
  if (!platform::StartSockets()) return false;
  connection->port = static_cast<uint16_t>(port);
  connection->socket = platform::OpenTcpSocket();
  if (connection->socket == platform::kNoSocket) return false;
  connection->address = ResolveHost(connection->host);
  if (connection->address != 0) return true;
  platform::CloseSocket(connection->socket);
  return false;
}

bool HttpClient::ConnectAndSend(Connection* connection, const Deadline& deadline) {
  if (!platform::ConnectSocket(connection->socket, connection->address, connection->port,
                               deadline.RemainingMs())) {
    platform::CloseSocket(connection->socket);
    return false;
  }
  if (connection->path[0] == '\0') strcpy(connection->path, "/");
  // The request goes out in one send: the peer reads it in one piece, and
  // small sends would wait on each other's acknowledgements.
  char request[kRequestSize];
  FormRequest(connection->path, connection->host, request, sizeof request);
  SendText(connection->socket, request);
  return true;
}

ReplyResult HttpClient::ExchangeInto(const char* url, char* buffer, size_t capacity,
                                     size_t* length, bool* end_given) {
  *length = 0;
  if (end_given) *end_given = false;
  Connection connection;
  if (!Prepare(url, &connection)) return ReplyResult::kFailed;
  // From the connect to the close, the connection has one budget in all, so
  // a peer that drips bytes cannot keep it going.
  Deadline deadline(&platform::MonotonicMs, options_.timeout_ms);
  if (!ConnectAndSend(&connection, deadline)) return ReplyResult::kFailed;
  SocketReceive from{connection.socket};
  ReplyResult result =
      ReadReplyInto(&ReceiveFromSocket, &from, deadline, buffer, capacity, length, end_given);
  platform::CloseSocket(connection.socket);
  return result;
}

uint32_t HttpClient::ResolveHost(const char* host) const {
  // Starting is counted by the system and cheap once started; it lets a
  // lookup run before any connection.
  // An empty name would give the local machine's own address under Windows.
  if (host[0] == '\0' || !platform::StartSockets()) return 0;
  if (options_.resolver) return options_.resolver(host);
  return platform::ResolveHostIPv4(host);
}

void HttpClient::SendText(platform::SocketHandle socket, const char* text) {
  platform::SendBytes(socket, text, static_cast<int>(strlen(text)));
}

}  // namespace ruutix
