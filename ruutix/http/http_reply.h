// Reading an HTTP reply once the request has gone out: the header block is
// read up to its empty line (keeping only the status, Content-Length and
// whether the body comes in chunks), the body gathered until the peer
// closes, or up to its last chunk. The bytes come through a receive
// function, so the reader runs the same on a socket and on bytes held in
// memory.
#pragma once

#include <stddef.h>

#include "ruutix/http/deadline.h"

namespace ruutix {

// One receive of at most `capacity` bytes, waiting at most timeout_ms
// (> 0): a byte count, or platform::kReceiveClosed, kReceiveError or
// kReceiveTimedOut.
using ReceiveFn = int (*)(void* context, char* buffer, int capacity, int timeout_ms);

// A chunked body's framing (size lines, extensions, trailer) with its data
// fails the exchange past this many bytes, so that an endless size line or
// trailer ends; far above any listing page.
const size_t kMaxBodyBytes = 16u * 1024u * 1024u;
// A header that never ends fails the exchange past this many bytes.
const size_t kMaxHeaderBytes = 64u * 1024u;

enum class ReplyResult { kWhole, kFailed, kTooLong };

// The bytes are received straight into the caller's `buffer` of `capacity`
// bytes, each receive asking for all the room it has left within what is
// left of `deadline`; the header is read out of the first receives byte by
// byte, and what follows its empty line, moved down to the start, is the
// body's start.
//
// kWhole with *length the body's bytes (no terminating zero is added): an
// empty body when the peer closed within the header, or when the status
// line names a status other than 200 (the body is then not read). A reply
// without a status line keeps its body. A body sent with
// "Transfer-Encoding: chunked" is decoded (chunked_body.h), and its
// Content-Length is not read.
// kTooLong as soon as the body turns out longer than `capacity`.
// kFailed on a receive error, a time-out, the deadline passed, a header
// beyond kMaxHeaderBytes, a chunked body whose framing and data pass
// kMaxBodyBytes, a body shorter than the header's Content-Length, or a
// chunked body that is malformed or closed before its last chunk.
// *length is 0 unless kWhole, and the buffer's bytes are then undefined.
// *end_given, when asked for: whether the reply told where its body ends
// (a Content-Length, chunks, a status whose body is not read, a close
// within the header), rather than the peer's close alone ending a body.
ReplyResult ReadReplyInto(ReceiveFn receive, void* context, const Deadline& deadline,
                          char* buffer, size_t capacity, size_t* length,
                          bool* end_given = nullptr);

}  // namespace ruutix
