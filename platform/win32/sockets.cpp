#include <winsock.h>

#include "platform/sockets.h"

namespace platform {
namespace {

// Waits until the socket is readable (or, for a connect, writable or failed).
// Returns 1 when ready, 0 on time-out, -1 on error.
int WaitFor(SOCKET s, bool for_connect, int timeout_ms) {
  fd_set ready;
  fd_set failed;
  FD_ZERO(&ready);
  FD_ZERO(&failed);
  FD_SET(s, &ready);
  FD_SET(s, &failed);
  timeval limit;
  limit.tv_sec = timeout_ms / 1000;
  limit.tv_usec = (timeout_ms % 1000) * 1000;
  int n = for_connect ? select(0, nullptr, &ready, &failed, &limit)
                      : select(0, &ready, nullptr, &failed, &limit);
  if (n == SOCKET_ERROR) return -1;
  if (n == 0) return 0;
  if (FD_ISSET(s, &failed)) return -1;
  return 1;
}

// After recv has reported the end of the stream: whether it was a reset.
// Wine takes a reset's pending error for itself and reports the end as an
// orderly close; a send of no bytes still fails with the reset, while after
// an orderly close it succeeds. Nothing goes on the wire either way.
bool WasReset(SOCKET s) {
  char none = 0;
  if (send(s, &none, 0, 0) != SOCKET_ERROR) return false;
  int error = WSAGetLastError();
  return error == WSAECONNRESET || error == WSAECONNABORTED || error == WSAENETRESET;
}

}  // namespace

bool StartSockets() {
  WSADATA data;
  return WSAStartup(MAKEWORD(1, 1), &data) == 0;
}

SocketHandle OpenTcpSocket() {
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  return s == INVALID_SOCKET ? kNoSocket : static_cast<SocketHandle>(s);
}

uint32_t ResolveHostIPv4(const char* host_name) {
  hostent* host = gethostbyname(host_name);
  if (!host || host->h_addrtype != AF_INET || !host->h_addr_list[0]) return 0;
  return *reinterpret_cast<uint32_t*>(host->h_addr_list[0]);
}

bool ConnectSocket(SocketHandle socket, uint32_t address, uint16_t port, int timeout_ms) {
  SOCKET s = static_cast<SOCKET>(socket);
  sockaddr_in target = {};
  target.sin_family = AF_INET;
  target.sin_port = htons(port);
  target.sin_addr.s_addr = address;
  u_long non_blocking = 1;
  ioctlsocket(s, FIONBIO, &non_blocking);
  int rc = connect(s, reinterpret_cast<sockaddr*>(&target), sizeof target);
  bool ok = rc == 0;
  if (!ok && WSAGetLastError() == WSAEWOULDBLOCK) ok = WaitFor(s, true, timeout_ms) == 1;
  u_long blocking = 0;
  ioctlsocket(s, FIONBIO, &blocking);
  return ok;
}

int SendBytes(SocketHandle socket, const char* data, int length) {
  return send(static_cast<SOCKET>(socket), data, length, 0);
}

int ReceiveBytes(SocketHandle socket, char* buffer, int capacity, int timeout_ms) {
  SOCKET s = static_cast<SOCKET>(socket);
  int ready = WaitFor(s, false, timeout_ms);
  if (ready == 0) return kReceiveTimedOut;
  if (ready < 0) return kReceiveError;
  int n = recv(s, buffer, capacity, 0);
  if (n == SOCKET_ERROR) return kReceiveError;
  if (n == 0 && WasReset(s)) return kReceiveError;
  return n;
}

void CloseSocket(SocketHandle socket) { closesocket(static_cast<SOCKET>(socket)); }

}  // namespace platform
