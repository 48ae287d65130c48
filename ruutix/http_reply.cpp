#include "ruutix/http_reply.h"

#include "platform/sockets.h"

namespace ruutix {

namespace {

const int kReceiveBufferSize = 512;
const int kBodyBlock = kReceiveBufferSize - 1;  // at most 511 bytes per receive

// Header phase: drops bytes up to and including the empty line. Returns
// false on a receive error or time-out; an orderly close ends it as done.
bool SkipHeader(ReceiveFn receive, void* context, bool* closed) {
  char byte;
  int line_length = 0;  // characters on the current line other than CR
  for (;;) {
    int n = receive(context, &byte, 1);
    if (n == platform::kReceiveClosed) {
      *closed = true;
      return true;
    }
    if (n < 0) return false;
    if (byte == '\n') {
      if (line_length == 0) return true;
      line_length = 0;
    } else if (byte != '\r') {
      ++line_length;
    }
  }
}

// Body phase: appends blocks until the peer closes. False on an error, a
// time-out or a body beyond kMaxBodyBytes.
bool ReadBody(ReceiveFn receive, void* context, std::string* body) {
  char buffer[kReceiveBufferSize];
  for (;;) {
    int n = receive(context, buffer, kBodyBlock);
    if (n == platform::kReceiveClosed) return true;
    if (n < 0) return false;
    if (n > kBodyBlock) return false;  // a receive that claims more than it was given
    if (body->size() + static_cast<size_t>(n) > kMaxBodyBytes) return false;
    body->append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace

bool ReadReply(ReceiveFn receive, void* context, std::string* body) {
  std::string text;
  bool closed = false;
  if (!SkipHeader(receive, context, &closed)) return false;
  if (!closed && !ReadBody(receive, context, &text)) return false;
  body->swap(text);
  return true;
}

}  // namespace ruutix
