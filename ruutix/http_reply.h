// Reading an HTTP reply once the request has gone out: the header block is
// dropped up to its empty line, the body gathered until the peer closes.
// The bytes come through a receive function, so the reader runs the same
// on a socket and on bytes held in memory.
#ifndef RUUTIX_HTTP_REPLY_H
#define RUUTIX_HTTP_REPLY_H

#include <stddef.h>

#include <string>

namespace ruutix {

// One receive of at most `capacity` bytes: a byte count, or
// platform::kReceiveClosed, kReceiveError or kReceiveTimedOut.
using ReceiveFn = int (*)(void* context, char* buffer, int capacity);

// A reply that never ends would grow the body without bound; far above any
// listing page, it fails the exchange instead.
const size_t kMaxBodyBytes = 16u * 1024u * 1024u;

// The header is read one byte per receive and the body in blocks of at most
// 511 bytes. On success `body` holds the body (empty when the peer closed
// within the header). False on a receive error, a time-out or a body beyond
// kMaxBodyBytes; `body` is then unchanged.
bool ReadReply(ReceiveFn receive, void* context, std::string* body);

}  // namespace ruutix

#endif
