// The HTTP reply reader on any reply bytes, cut into receives of any sizes,
// and ended by a close, an error or a time-out. Input: one byte for the
// ending and the receive sizes, then the reply.
//
// Compared with the plain reading: the header ends at the first LF whose
// line holds nothing but CRs; the body is the rest, whole.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "platform/sockets.h"
#include "ruutix/http_reply.h"

namespace {

struct FakeSocket {
  const uint8_t* data;
  size_t size;
  size_t at;
  size_t chunk;  // bytes per receive at most; 0 means as many as asked
  int ending;    // what a receive returns once the bytes are used up
  bool ended;
};

int Receive(void* context, char* buffer, int capacity) {
  FakeSocket* s = static_cast<FakeSocket*>(context);
  if (s->ended) __builtin_trap();  // read again after the end was reported
  if (capacity <= 0) __builtin_trap();
  if (s->at == s->size) {
    s->ended = true;
    return s->ending;
  }
  size_t n = std::min(s->size - s->at, static_cast<size_t>(capacity));
  if (s->chunk) n = std::min(n, s->chunk);
  memcpy(buffer, s->data + s->at, n);
  s->at += n;
  return static_cast<int>(n);
}

// Where the body starts, or `size` when the header never ends.
size_t PlainBodyStart(const uint8_t* data, size_t size) {
  size_t line = 0;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      if (line == 0) return i + 1;
      line = 0;
    } else if (data[i] != '\r') {
      ++line;
    }
  }
  return size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int endings[] = {platform::kReceiveClosed, platform::kReceiveError,
                         platform::kReceiveTimedOut};
  FakeSocket socket{data + 1, size - 1, 0, static_cast<size_t>(data[0] >> 2),
                    endings[(data[0] & 3) % 3], false};
  std::string body = "unchanged";
  bool ok = ruutix::ReadReply(&Receive, &socket, &body);

  bool closes = socket.ending == platform::kReceiveClosed;
  size_t start = PlainBodyStart(data + 1, size - 1);
  if (ok != closes) __builtin_trap();
  if (!ok && body != "unchanged") __builtin_trap();
  if (ok && body != std::string(reinterpret_cast<const char*>(data) + 1 + start, size - 1 - start))
    __builtin_trap();
  return 0;
}
