// IPv4 stream sockets: Winsock 1.1 on Windows, BSD sockets on POSIX.
#ifndef PLATFORM_SOCKETS_H
#define PLATFORM_SOCKETS_H

#include <stdint.h>

namespace platform {

typedef intptr_t SocketHandle;
const SocketHandle kNoSocket = -1;

// Result of a receive beyond a byte count.
const int kReceiveClosed = 0;     // the peer closed the connection in order
const int kReceiveError = -1;     // an error, a reset included
const int kReceiveTimedOut = -2;  // nothing arrived within the time-out

// Starts the socket service (WSAStartup asking for 1.1); never shut down.
bool StartSockets();
SocketHandle OpenTcpSocket();
// First IPv4 address of a host name, in network byte order; 0 when unknown.
uint32_t ResolveHostIPv4(const char* host_name);
// Connects within timeout_ms milliseconds. `address` is in network order.
bool ConnectSocket(SocketHandle socket, uint32_t address, uint16_t port, int timeout_ms);
// One send call; returns what the system returned (bytes sent or -1).
int SendBytes(SocketHandle socket, const char* data, int length);
// One receive of at most `capacity` bytes within timeout_ms: a byte count,
// or kReceiveClosed, kReceiveError or kReceiveTimedOut.
int ReceiveBytes(SocketHandle socket, char* buffer, int capacity, int timeout_ms);
void CloseSocket(SocketHandle socket);

}  // namespace platform

#endif
