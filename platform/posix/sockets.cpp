/*
 * Gives blocking IPv4 TCP sockets a time limit on connecting and receiving, by waiting in poll for
 * the socket to be ready. A handle is the file descriptor itself, and failures come back as return
 * values. A caller opens a socket, connects it to an address from the resolver, sends and
 * receives, then closes it; no state is kept here between calls.
 */
#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/sockets.h"

namespace platform {
namespace {

// Returns 1 when the wanted event came, 0 on time-out, -1 on error.
int WaitFor(int fd, short events, int timeout_ms) {
  pollfd entry = {fd, events, 0};
  int n;
  do {
    n = poll(&entry, 1, timeout_ms);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return -1;
  if (n == 0) return 0;
  // poll also reports POLLERR and POLLHUP unasked, so 1 can mean a broken socket; the caller's
  // next call on it tells which.
  return 1;
}

}  // namespace

bool StartSockets() { return true; }

SocketHandle OpenTcpSocket() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  return fd < 0 ? kNoSocket : static_cast<SocketHandle>(fd);
}

uint32_t ResolveHostIPv4(const char* host_name) {
  addrinfo hints = {};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host_name, nullptr, &hints, &found) != 0 || !found) return 0;
  uint32_t address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
  freeaddrinfo(found);
  return address;
}

bool ConnectSocket(SocketHandle socket, uint32_t address, uint16_t port, int timeout_ms) {
  int fd = static_cast<int>(socket);
  sockaddr_in target = {};
  target.sin_family = AF_INET;
  target.sin_port = htons(port);
  target.sin_addr.s_addr = address;
  int flags = fcntl(fd, F_GETFL, 0);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0;
  if (!ok && errno == EINPROGRESS && WaitFor(fd, POLLOUT, timeout_ms) == 1) {
    // Writable only means that the attempt has finished. SO_ERROR holds its outcome: 0 for
    // connected, or a code such as ECONNREFUSED.
    int error = 0;
    socklen_t length = sizeof error;
    ok = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
  }
  // Restored on success and failure alike, so that later calls see the mode the socket came with.
  fcntl(fd, F_SETFL, flags);
  return ok;
}

int SendBytes(SocketHandle socket, const char* data, int length) {
  // Without MSG_NOSIGNAL, sending to a closed peer would raise SIGPIPE, which by default ends the
  // process.
  return static_cast<int>(send(static_cast<int>(socket), data, length, MSG_NOSIGNAL));
}

int ReceiveBytes(SocketHandle socket, char* buffer, int capacity, int timeout_ms) {
  int fd = static_cast<int>(socket);
  int ready = WaitFor(fd, POLLIN, timeout_ms);
  if (ready == 0) return kReceiveTimedOut;
  if (ready < 0) return kReceiveError;
  ssize_t n;
  do {
    n = recv(fd, buffer, capacity, 0);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return kReceiveError;
  return static_cast<int>(n);
}

void CloseSocket(SocketHandle socket) { close(static_cast<int>(socket)); }

}  // namespace platform
