// Reading an HTTP reply once the request has gone out: the header block is
// read up to its empty line (keeping only the status, Content-Length and
// whether the body comes in chunks), the body gathered until the peer
// closes, or up to its last chunk. The bytes come through a receive
// function, so the reader runs the same on a socket and on bytes held in
// memory.
#pragma once

#include <stddef.h>

#include <string>

#include "ruutix/http/deadline.h"

namespace ruutix {

// One receive of at most `capacity` bytes, waiting at most timeout_ms
// (> 0): a byte count, or platform::kReceiveClosed, kReceiveError or
// kReceiveTimedOut.
using ReceiveFn = int (*)(void* context, char* buffer, int capacity, int timeout_ms);

// A reply that never ends would grow the body without bound; far above any
// listing page, it fails the exchange instead.
const size_t kMaxBodyBytes = 16u * 1024u * 1024u;
// A header that never ends fails the exchange past this many bytes.
const size_t kMaxHeaderBytes = 64u * 1024u;

// The bytes are received into a buffer of a few kilobytes, every receive
// within what is left of `deadline`; the header is read out of it byte by
// byte, and what follows the header's empty line is the body's start.
//
// On success `body` holds the body: empty when the peer closed within the
// header, and empty when the status line names a status other than 200 (the
// body is then not read). A reply without a status line keeps its body. A
// body sent with "Transfer-Encoding: chunked" is decoded (chunked_body.h),
// and its Content-Length is not read.
// False on a receive error, a time-out, the deadline passed, a header beyond
// kMaxHeaderBytes, a body beyond kMaxBodyBytes (a chunked one counted with
// its framing), a body shorter than the header's Content-Length, or a
// chunked body that is malformed or closed before its last chunk; `body` is
// then unchanged.
bool ReadReply(ReceiveFn receive, void* context, const Deadline& deadline, std::string* body);

}  // namespace ruutix
