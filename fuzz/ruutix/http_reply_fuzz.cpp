// The HTTP reply reader on any reply bytes, cut into receives of any sizes,
// and ended by a close, an error or a time-out, or never ended: the bytes
// come round again for ever. Each receive takes one millisecond of a fuzzed
// budget on a clock of the test's own. Input: one byte for the ending and
// the receive sizes, one for the budget, then the reply.
//
// Compared with the plain reading of the whole reply: the header ends at
// the first LF whose line holds nothing but CRs, and fails past 64 KiB; a
// zero byte in a header line is a blank; a first line "HTTP/..." names the
// status, a "Content-Length:" line the
// length; the body is the rest, whole, and empty for a status other than
// 200. The reader may fail only where the plain reading fails or the budget
// ran out, and never receives past the budget.
#include <stddef.h>
#include <ctype.h>
#include <stdint.h>
#include <string.h>
#include <strings.h>

#include <algorithm>
#include <string>

#include "platform/sockets.h"
#include "ruutix/http/deadline.h"
#include "ruutix/http/http_reply.h"

namespace {

uint32_t g_now_ms = 0;
uint32_t FakeClock() { return g_now_ms; }

struct FakeSocket {
  const uint8_t* data;
  size_t size;
  size_t at;
  size_t chunk;  // bytes per receive at most; 0 means as many as asked
  int ending;    // what a receive returns once the bytes are used up
  bool endless;  // the bytes come round again instead of an ending
  bool ended;
};

int Receive(void* context, char* buffer, int capacity, int timeout_ms) {
  FakeSocket* s = static_cast<FakeSocket*>(context);
  if (s->ended) __builtin_trap();  // read again after the end was reported
  if (capacity <= 0 || timeout_ms <= 0) __builtin_trap();
  ++g_now_ms;
  if (s->at == s->size) {
    if (!s->endless || s->size == 0) {
      s->ended = true;
      return s->ending;
    }
    s->at = 0;
  }
  size_t n = std::min(s->size - s->at, static_cast<size_t>(capacity));
  if (s->chunk) n = std::min(n, s->chunk);
  memcpy(buffer, s->data + s->at, n);
  s->at += n;
  return static_cast<int>(n);
}

struct Plain {
  bool header_ended = false;
  size_t body_start = 0;
  bool too_long = false;
  int status = -1;
  long length = -1;
};

// The plain reading of the finite bytes (an endless stream only needs
// whether its header ends within them and the limit).
Plain ReadPlain(const uint8_t* data, size_t size) {
  Plain plain;
  std::string line;
  size_t line_chars = 0;
  bool first = true;
  for (size_t i = 0; i < size; ++i) {
    if (i + 1 > ruutix::kMaxHeaderBytes) {
      plain.too_long = true;
      return plain;
    }
    if (data[i] == '\n') {
      if (line_chars == 0) {
        plain.header_ended = true;
        plain.body_start = i + 1;
        return plain;
      }
      std::string kept = line.substr(0, 127);
      if (first && kept.compare(0, 5, "HTTP/") == 0) {
        size_t blank = kept.find(' ');
        size_t d = blank == std::string::npos ? kept.size() : kept.find_first_not_of(" \t", blank);
        long code = -1;
        if (d != std::string::npos && d < kept.size() && isdigit(static_cast<uint8_t>(kept[d]))) {
          code = 0;
          while (d < kept.size() && isdigit(static_cast<uint8_t>(kept[d])) && code <= 999)
            code = code * 10 + (kept[d++] - '0');
        }
        plain.status = code >= 0 && code <= 999 ? static_cast<int>(code) : 0;
      } else if (kept.size() >= 15 && strncasecmp(kept.c_str(), "content-length:", 15) == 0) {
        size_t d = kept.find_first_not_of(" \t", 15);
        if (d != std::string::npos && isdigit(static_cast<uint8_t>(kept[d]))) {
          long value = 0;
          while (d < kept.size() && isdigit(static_cast<uint8_t>(kept[d])) &&
                 value <= static_cast<long>(ruutix::kMaxBodyBytes))
            value = value * 10 + (kept[d++] - '0');
          plain.length = std::min(value, static_cast<long>(ruutix::kMaxBodyBytes) + 1);
        }
      }
      first = false;
      line.clear();
      line_chars = 0;
    } else if (data[i] != '\r') {
      line += data[i] == 0 ? ' ' : static_cast<char>(data[i]);
      ++line_chars;
    }
  }
  plain.body_start = size;
  return plain;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int endings[] = {platform::kReceiveClosed, platform::kReceiveError,
                         platform::kReceiveTimedOut};
  int way = data[0] & 3;
  FakeSocket socket{data + 2, size - 2, 0, static_cast<size_t>(data[0] >> 2),
                    endings[way % 3], way == 3 && size > 2, false};
  // Up to about 16,000 receives; 255 means a budget no reply uses up.
  const int budget = data[1] == 255 ? 1 << 30 : data[1] * 64 + 1;
  g_now_ms = 0;
  ruutix::Deadline deadline(&FakeClock, budget);
  std::string body = "unchanged";
  bool ok = ruutix::ReadReply(&Receive, &socket, deadline, &body);

  if (g_now_ms > static_cast<uint32_t>(budget)) __builtin_trap();
  if (!ok && body != "unchanged") __builtin_trap();
  if (!ok) return 0;

  // Whatever succeeded must be what the plain reading gives.
  Plain plain = ReadPlain(data + 2, size - 2);
  if (plain.too_long) __builtin_trap();
  bool wanted = plain.status == -1 || plain.status == 200;
  if (socket.endless) {
    // Only a header that ends and turns the body away can end well.
    if (!plain.header_ended || wanted || !body.empty()) __builtin_trap();
    return 0;
  }
  if (socket.ending != platform::kReceiveClosed) {
    // Without the close, only a body never read can end well.
    if (!plain.header_ended || wanted || !body.empty()) __builtin_trap();
    return 0;
  }
  std::string expected;
  if (plain.header_ended && wanted)
    expected.assign(reinterpret_cast<const char*>(data) + 2 + plain.body_start,
                    size - 2 - plain.body_start);
  if (wanted && plain.length >= 0 && expected.size() < static_cast<size_t>(plain.length))
    __builtin_trap();
  if (body != expected) __builtin_trap();
  return 0;
}
