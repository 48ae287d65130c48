// The HTTP reply reader on any reply bytes, cut into receives of any sizes,
// and ended by a close, an error or a time-out, or never ended: the bytes
// come round again for ever. The exchange's budget is fuzzed, on a clock of
// the test's own that a receive moves on by a millisecond and one more for
// every 16 bytes it gives: every stream, endless ones too, ends within 511
// receives and 8 KiB, in microseconds (the header and body limits lie
// beyond; the unit tests hold those). Input: one byte for the ending and the receive
// sizes, one for the budget, then the reply.
//
// Compared with the plain reading of the whole reply: the header ends at
// the first LF whose line holds nothing but CRs, and fails past 64 KiB; a
// zero byte in a header line is a blank; a first line "HTTP/..." names the
// status, a "Content-Length:" line the length, a "Transfer-Encoding:" line
// ending in the word "chunked" a body in chunks; the body is the rest,
// whole (decoded from its chunks, which must end), and empty for a status
// other than 200. Whatever the reader reads must be what the plain reading
// gives, and it never receives once the budget has run out.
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

// The caller's buffers ReadReplyInto is given: bodies of the fuzzer's sizes
// fit the small one or not, and every body fits the large one (a stream
// ends within 8 KiB).
const size_t kBufferBytes = 100;
const size_t kLargeBufferBytes = 16384;

uint32_t g_now_ms = 0;
uint32_t g_budget_ms = 0;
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
  // A receive only within the budget, and waiting no longer than is left.
  if (g_now_ms >= g_budget_ms || static_cast<uint32_t>(timeout_ms) > g_budget_ms - g_now_ms)
    __builtin_trap();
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
  g_now_ms += static_cast<uint32_t>(n / 16);
  return static_cast<int>(n);
}

struct Plain {
  bool header_ended = false;
  size_t body_start = 0;
  bool too_long = false;
  int status = -1;
  long length = -1;
  bool chunked = false;
};

// Whether a Transfer-Encoding value ends in the word "chunked".
bool EndsInChunked(std::string value) {
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
  if (value.size() < 7 || strcasecmp(value.c_str() + value.size() - 7, "chunked") != 0)
    return false;
  return value.size() == 7 || strchr(" \t,", value[value.size() - 8]) != nullptr;
}

// The bytes of the body, by their place from its start: the rest of the
// reply, and for an endless stream the reply over and over after it.
struct BodyBytes {
  const uint8_t* data;
  size_t size;
  size_t start;
  bool endless;
  bool At(size_t i, uint8_t* byte) const {
    size_t at = start + i;
    if (at >= size) {
      if (!endless) return false;
      at = (at - size) % size;
    }
    *byte = data[at];
    return true;
  }
};

int HexDigit(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// No budget lets a reader take in this many bytes (511 ms at 16 bytes a
// millisecond, and one last receive of a whole input), so the plain
// decoding of an endless stream stops there.
const size_t kModelBytes = 16 * 1024;

// The plain decoding of a chunked body: true with its data once the
// trailer's empty line has come; false when it is malformed, or the bytes
// end (or pass kModelBytes) first. `data` holds what was decoded.
bool DecodeChunks(const BodyBytes& bytes, std::string* data) {
  size_t i = 0;
  uint8_t c = 0;
  auto next = [&]() { return i < kModelBytes && bytes.At(i++, &c); };
  for (;;) {
    if (!next() || HexDigit(c) < 0) return false;
    size_t size = 0;
    while (HexDigit(c) >= 0) {
      size = size * 16 + static_cast<size_t>(HexDigit(c));
      if (size > ruutix::kMaxBodyBytes) return false;
      if (!next()) return false;
    }
    while (c == ' ' || c == '\t')
      if (!next()) return false;
    if (c == ';') {
      while (c != '\n')
        if (!next()) return false;
    } else if (c == '\r') {
      if (!next() || c != '\n') return false;
    } else if (c != '\n') {
      return false;
    }
    if (size == 0) break;
    for (size_t k = 0; k < size; ++k) {
      if (!next()) return false;
      *data += static_cast<char>(c);
    }
    if (!next()) return false;
    if (c == '\r' && (!next() || c != '\n')) return false;
    if (c != '\n') return false;
  }
  // The trailer: lines up to one with nothing but CRs.
  size_t line_chars = 0;
  for (;;) {
    if (!next()) return false;
    if (c == '\n' && line_chars == 0) return true;
    if (c == '\n') line_chars = 0;
    else if (c != '\r') ++line_chars;
  }
}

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
      } else if (kept.size() >= 18 && strncasecmp(kept.c_str(), "transfer-encoding:", 18) == 0) {
        plain.chunked = EndsInChunked(kept.substr(18));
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

// What the plain reading makes of the reply: whether it is whole and its
// body, and how many body bytes came before it ended (or failed).
struct Expected {
  bool whole = false;
  std::string body;
  size_t body_seen = 0;
};

Expected ExpectedBody(const uint8_t* data, size_t size, const FakeSocket& socket) {
  Expected e;
  Plain plain = ReadPlain(data + 2, size - 2);
  if (plain.too_long) return e;
  bool wanted = plain.status == -1 || plain.status == 200;
  const size_t rest = size - 2 - plain.body_start;
  if (wanted && plain.chunked) {
    // Whole only once its last chunk has come, whatever followed.
    if (!plain.header_ended) return e;
    BodyBytes bytes{data + 2, size - 2, plain.body_start, socket.endless};
    e.whole = DecodeChunks(bytes, &e.body);
    e.body_seen = e.body.size();
    return e;
  }
  if (socket.endless || socket.ending != platform::kReceiveClosed) {
    // Without the close, only a header that ends and turns the body away
    // can end well; a body read goes on for ever or fails.
    e.whole = plain.header_ended && !wanted;
    if (plain.header_ended && wanted) e.body_seen = socket.endless ? SIZE_MAX : rest;
    return e;
  }
  if (plain.header_ended && wanted)
    e.body.assign(reinterpret_cast<const char*>(data) + 2 + plain.body_start, rest);
  e.body_seen = e.body.size();
  e.whole = !(wanted && plain.length >= 0 && e.body.size() < static_cast<size_t>(plain.length));
  return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int endings[] = {platform::kReceiveClosed, platform::kReceiveError,
                         platform::kReceiveTimedOut};
  int way = data[0] & 3;
  FakeSocket socket{data + 2, size - 2, 0, static_cast<size_t>(data[0] >> 2),
                    endings[way % 3], way == 3 && size > 2, false};
  // [1, 511] ms.
  g_budget_ms = data[1] * 2u + 1;
  g_now_ms = 0;
  Expected expected = ExpectedBody(data, size, socket);
  // The same bytes into a small buffer and into one that holds every body,
  // the budget afresh each time.
  static char buffer[kLargeBufferBytes];
  for (size_t capacity : {kBufferBytes, kLargeBufferBytes}) {
    FakeSocket from = socket;
    g_now_ms = 0;
    ruutix::Deadline deadline(&FakeClock, static_cast<int>(g_budget_ms));
    size_t length = 1;
    ruutix::ReplyResult into =
        ruutix::ReadReplyInto(&Receive, &from, deadline, buffer, capacity, &length);
    if (into != ruutix::ReplyResult::kWhole && length != 0) __builtin_trap();
    // Whatever succeeded must be what the plain reading gives; a reader may
    // fail where the plain reading succeeds only when its budget ran out.
    if (into == ruutix::ReplyResult::kWhole &&
        (!expected.whole || expected.body.compare(0, std::string::npos, buffer, length) != 0))
      __builtin_trap();
    // Too long only once more than the buffer holds has come.
    if (into == ruutix::ReplyResult::kTooLong && expected.body_seen <= capacity)
      __builtin_trap();
  }
  return 0;
}
