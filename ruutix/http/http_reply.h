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

// The bytes are received straight into the body's storage, each receive
// asking for all the room it has left (a text that grows doubles when
// full) within what is left of `deadline`; the header is read out of the first
// receives byte by byte, and what follows its empty line, moved down to the
// start, is the body's start.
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

enum class ReplyResult { kWhole, kFailed, kTooLong };

// As ReadReply, with the body received into the caller's `buffer` of
// `capacity` bytes instead: kWhole with *length its bytes (no terminating
// zero is added); kTooLong as soon as the body turns out longer than
// `capacity`; kFailed where ReadReply fails. *length is 0 unless kWhole,
// and the buffer's bytes are then undefined. *end_given, when asked for:
// whether the reply told where its body ends (a Content-Length, chunks, a
// status whose body is not read, a close within the header), rather than
// the peer's close alone ending a body.
ReplyResult ReadReplyInto(ReceiveFn receive, void* context, const Deadline& deadline,
                          char* buffer, size_t capacity, size_t* length,
                          bool* end_given = nullptr);

}  // namespace ruutix
