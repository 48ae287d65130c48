// The reply reader on replies held in memory, each fed whole and then one
// byte per receive, into a buffer of the caller's as the plug-in reads a
// page: the status, Content-Length, the header's end and size limit, the
// buffer's capacity, and how the bytes end (the peer's close, an error, a
// time-out).
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "platform/sockets.h"
#include "ruutix/http/deadline.h"
#include "ruutix/http/http_reply.h"

namespace ruutix {
namespace {

// Time stands still, so a deadline built on this clock does not run out. In the tests that use it,
// a time-out can come only from a reply's ending.
uint32_t StillClock() { return 0; }

// The reply's bytes, at most `chunk` per receive, then `ending` for ever.
struct HeldReply {
  // A std::string, because some replies contain zero bytes that a C string would end at.
  std::string bytes;
  // Must be at least 1; with 0, Receive would return 0 without moving on. The case tables pass the
  // size plus one for a whole reply, which is above zero even when the reply is empty.
  size_t chunk;
  int ending;
  // Receive moves this forward, so a HeldReply serves one read and each run builds a new one.
  size_t at = 0;
};

// Stands in for the socket: ReadReply calls it with the context it was given. The two expectations
// hold the reader to its side of the bargain, which is to ask for at least one byte and to wait
// for a positive time.
int Receive(void* context, char* buffer, int capacity, int timeout_ms) {
  HeldReply* r = static_cast<HeldReply*>(context);
  EXPECT_GT(capacity, 0);
  EXPECT_GT(timeout_ms, 0);
  // The ending comes in a call of its own, after the last bytes have been handed over. Asking
  // again gives the same ending.
  if (r->at == r->bytes.size()) return r->ending;
  // The smallest of three amounts is copied: what is left, the chunk size and the room in the
  // buffer.
  size_t n = r->bytes.size() - r->at;
  if (n > r->chunk) n = r->chunk;
  if (n > static_cast<size_t>(capacity)) n = static_cast<size_t>(capacity);
  memcpy(buffer, r->bytes.data() + r->at, n);
  r->at += n;
  return static_cast<int>(n);
}

const int kClosed = platform::kReceiveClosed;
const int kError = platform::kReceiveError;
const int kTimedOut = platform::kReceiveTimedOut;
const char kFail[] = "(fails)";
const char kTooLong[] = "(too long)";

struct ReplyCase {
  const char* note;
  std::string reply;
  int ending;
  std::string body;  // or kFail, kTooLong: what ReadReplyInto gives instead
};

// What ReadReplyInto makes of `reply` at most `chunk` bytes per receive,
// into a buffer of `capacity`: the body, kFail or kTooLong.
std::string ReadHeld(const std::string& reply, size_t chunk, int ending, size_t capacity) {
  HeldReply held{reply, chunk, ending};
  Deadline deadline(&StillClock, 30000);
  std::vector<char> buffer(capacity + 1, '#');  // one guard byte past the capacity
  size_t length = 99;
  ReplyResult result = ReadReplyInto(&Receive, &held, deadline, buffer.data(), capacity, &length);
  EXPECT_EQ('#', buffer[capacity]) << "written past the capacity";
  if (result != ReplyResult::kWhole) {
    EXPECT_EQ(0u, length);
    return result == ReplyResult::kTooLong ? kTooLong : kFail;
  }
  return std::string(buffer.data(), length);
}

// Reads each case whole and byte by byte into a buffer of `capacity`.
void CheckCases(const ReplyCase* cases, size_t count, size_t capacity = 8192) {
  for (size_t i = 0; i < count; ++i) {
    const ReplyCase& c = cases[i];
    for (size_t chunk : {c.reply.size() + 1, static_cast<size_t>(1)}) {
      SCOPED_TRACE(std::string(c.note) + (chunk == 1 ? ", byte by byte" : ", whole"));
      EXPECT_EQ(c.body, ReadHeld(c.reply, chunk, c.ending, capacity));
    }
  }
}

TEST(ReadReplyInto, CaseTableWholeAndByteByByte) {
  const std::string ok = "HTTP/1.0 200 OK\r\n";
  const ReplyCase cases[] = {
      {"status 200 and its length", ok + "Content-Length: 5\r\n\r\nhello", kClosed, "hello"},
      {"HTTP/1.1 without a reason", "HTTP/1.1 200\r\n\r\nhi", kClosed, "hi"},
      {"no Content-Length: up to the close", ok + "\r\n" + std::string(3000, 'b'), kClosed,
       std::string(3000, 'b')},
      {"the body as it comes, line ends and all", ok + "\r\nline1\r\nline2\n\r\n", kClosed,
       "line1\r\nline2\n\r\n"},
      {"bare LF line ends", "HTTP/1.0 200 OK\nContent-Length: 4\n\nbody", kClosed, "body"},
      {"a line of CRs only ends the header", ok + "\r\r\nbody", kClosed, "body"},
      {"no status line keeps its body", "Server: x\r\n\r\nbody", kClosed, "body"},
      {"status 404: no body", "HTTP/1.0 404 Not Found\r\n\r\nmissing page", kClosed, ""},
      {"status 500: no body", "HTTP/1.0 500 Oops\r\nContent-Length: 99\r\n\r\nx", kClosed, ""},
      {"a status that is no number counts as another", "HTTP/1.0 abc\r\n\r\nx", kClosed, ""},
      {"status 2000 is no 200", "HTTP/1.0 2000 OK\r\n\r\nx", kClosed, ""},
      {"another status, then an error: the body is not read",
       "HTTP/1.0 302 Found\r\n\r\n", kError, ""},
      {"a body shorter than its length fails", ok + "Content-Length: 10\r\n\r\nshort", kClosed,
       kFail},
      {"a longer body is taken whole", ok + "Content-Length: 2\r\n\r\nlonger", kClosed,
       "longer"},
      {"Content-Length in any letter case", ok + "content-LENGTH:3\r\n\r\nab", kClosed, kFail},
      {"Content-Length without digits is not read", ok + "Content-Length: abc\r\n\r\nab",
       kClosed, "ab"},
      {"a huge Content-Length", ok + "Content-Length: 99999999999999999999\r\n\r\nab", kClosed,
       kFail},
      {"the close within the header: no body", ok + "Server: x", kClosed, ""},
      {"nothing at all", "", kClosed, ""},
      {"the close within the header, short of its length", ok + "Content-Length: 3\r\n",
       kClosed, kFail},
      {"a header line far past what is kept",
       ok + "X-Long: " + std::string(5000, 'a') + "\r\nContent-Length: 2\r\n\r\nok", kClosed,
       "ok"},
      {"a zero byte in a header line is a blank",
       ok + "Content-Length: 2" + std::string(1, '\0') + "0\r\n\r\nab", kClosed, "ab"},
      {"a zero byte in the status line is a blank: the status still counts",
       "HTTP/1.0" + std::string(3, '\0') + " 200 OK\r\nContent-Length: 9\r\n\r\nab", kClosed,
       kFail},
      {"Content-Length on the first line is no status line",
       "Content-Length: 3\r\n\r\nabc", kClosed, "abc"},
      {"a header of 64 KiB and more fails",
       ok + "X: " + std::string(kMaxHeaderBytes, 'a') + "\r\n\r\nbody", kClosed, kFail},
      {"an error in the header", ok + "Server", kError, kFail},
      {"a time-out in the header", ok + "Server", kTimedOut, kFail},
      {"an error in the body", ok + "\r\nbo", kError, kFail},
      {"a time-out in the body", ok + "Content-Length: 2\r\n\r\nbo", kTimedOut, kFail},
  };
  CheckCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(ReadReplyInto, ChunkedBodies) {
  const std::string chunked = "HTTP/1.0 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
  const std::string big(5000, 'x');
  const ReplyCase cases[] = {
      {"two chunks and the last", chunked + "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n", kClosed,
       "hello world"},
      {"hex sizes in either case", chunked + "a\r\n0123456789\r\nB\r\nabcdefghijk\r\n0\r\n\r\n",
       kClosed, "0123456789abcdefghijk"},
      {"a chunk of 5,000 bytes", chunked + "1388\r\n" + big + "\r\n0\r\n\r\n", kClosed, big},
      {"extensions and blanks after the size are ignored",
       chunked + "5 ;name=value\r\nhello\r\n0;last\r\n\r\n", kClosed, "hello"},
      {"the trailer is skipped", chunked + "2\r\nhi\r\n0\r\nX-Sum: 1\r\nX-B: 2\r\n\r\n", kClosed,
       "hi"},
      {"bare LF line ends", chunked + "2\nhi\n0\n\n", kClosed, "hi"},
      {"bytes after the last chunk are not read", chunked + "2\r\nhi\r\n0\r\n\r\njunk", kClosed,
       "hi"},
      {"the last chunk ends the body without the close", chunked + "2\r\nhi\r\n0\r\n\r\n",
       kTimedOut, "hi"},
      {"line ends in the data are data", chunked + "4\r\na\r\nb\r\n0\r\n\r\n", kClosed, "a\r\nb"},
      {"Content-Length is not read", "HTTP/1.0 200 OK\r\nContent-Length: 99\r\n"
       "transfer-encoding:  CHUNKED \r\n\r\n2\r\nhi\r\n0\r\n\r\n", kClosed, "hi"},
      {"chunked as the last of two codings", "HTTP/1.0 200 OK\r\nTransfer-Encoding: gzip, "
       "chunked\r\n\r\n2\r\nhi\r\n0\r\n\r\n", kClosed, "hi"},
      {"another last coding: the body as it comes", "HTTP/1.0 200 OK\r\nTransfer-Encoding: "
       "chunked, gzip\r\n\r\n2\r\nhi", kClosed, "2\r\nhi"},
      {"a word that only ends in chunked", "HTTP/1.0 200 OK\r\nTransfer-Encoding: "
       "notchunked\r\n\r\n2\r\nhi", kClosed, "2\r\nhi"},
      {"status 404: no body", "HTTP/1.0 404 Not Found\r\nTransfer-Encoding: chunked\r\n\r\nzz",
       kClosed, ""},
      {"closed before the last chunk", chunked + "5\r\nhello\r\n", kClosed, kFail},
      {"closed inside a chunk", chunked + "5\r\nhel", kClosed, kFail},
      {"closed inside the trailer", chunked + "0\r\nX-Sum: 1\r\n", kClosed, kFail},
      {"closed within the header", chunked.substr(0, chunked.size() - 2), kClosed, kFail},
      {"a size that is no hex number", chunked + "g\r\nhello\r\n0\r\n\r\n", kClosed, kFail},
      {"an empty size line", chunked + "\r\nhello\r\n0\r\n\r\n", kClosed, kFail},
      {"a sign before the size", chunked + "+5\r\nhello\r\n0\r\n\r\n", kClosed, kFail},
      {"text after the size", chunked + "5x\r\nhello\r\n0\r\n\r\n", kClosed, kFail},
      {"a digit after a blank", chunked + "5 5\r\nhello\r\n0\r\n\r\n", kClosed, kFail},
      {"a CR without its LF", chunked + "5\rhello\r\n0\r\n\r\n", kClosed, kFail},
      {"data longer than its size", chunked + "3\r\nhello\r\n0\r\n\r\n", kClosed, kFail},
      {"a size past the body limit", chunked + "1000001\r\n", kClosed, kFail},
      {"a size of twenty digits", chunked + "ffffffffffffffffffff\r\n", kClosed, kFail},
      {"leading zeros are no size of their own",
       chunked + "0000000000000000000000000002\r\nhi\r\n0\r\n\r\n", kClosed, "hi"},
      {"an error after the last chunk does not matter",
       chunked + "2\r\nhi\r\n0\r\n\r\n", kError, "hi"},
      {"an error in a chunk", chunked + "5\r\nhel", kError, kFail},
  };
  CheckCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(ReadReplyInto, TheBuffersCapacity) {
  // A body that fills the buffer is whole, a byte more is too long, however
  // it comes: up to the close, with its length, or in chunks (counted
  // decoded). Bytes after the last chunk do not count.
  const size_t capacity = 1000;
  const std::string ok = "HTTP/1.0 200 OK\r\n";
  const std::string chunked = ok + "Transfer-Encoding: chunked\r\n\r\n";
  const std::string full(capacity, 'a'), over(capacity + 1, 'a');
  const ReplyCase cases[] = {
      {"up to the close, the buffer full", ok + "\r\n" + full, kClosed, full},
      {"up to the close, a byte more", ok + "\r\n" + over, kClosed, kTooLong},
      {"its length, the buffer full", ok + "Content-Length: 1000\r\n\r\n" + full, kClosed,
       full},
      {"its length, a byte more", ok + "Content-Length: 1001\r\n\r\n" + over, kClosed,
       kTooLong},
      {"a byte more than its length", ok + "Content-Length: 1000\r\n\r\n" + over, kClosed,
       kTooLong},
      {"two chunks, the buffer full",
       chunked + "1f4\r\n" + full.substr(500) + "\r\n1f4\r\n" + full.substr(500) +
           "\r\n0\r\n\r\n",
       kClosed, full},
      {"two chunks, a byte more",
       chunked + "1f4\r\n" + full.substr(500) + "\r\n1f5\r\n" + over.substr(500) +
           "\r\n0\r\n\r\n",
       kClosed, kTooLong},
      {"the buffer full, then bytes after the last chunk",
       chunked + "3e8\r\n" + full + "\r\n0\r\n\r\n" + std::string(600, 'j'), kClosed, full},
      {"another status's long body is not read", "HTTP/1.0 404 Not Found\r\n\r\n" + over,
       kClosed, ""},
      {"too long before an error", ok + "\r\n" + over, kError, kTooLong},
  };
  CheckCases(cases, sizeof cases / sizeof cases[0], capacity);
}

TEST(ReadReplyInto, ChunkedFramingLimit) {
  // A chunked body counts its framing too: one chunk whose size line, data
  // and last chunk come to kMaxBodyBytes is read, a byte more fails, and so
  // does a size line or trailer that never ends, in a buffer of any size.
  const std::string chunked = "HTTP/1.0 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
  const size_t framing = 8 + 7;  // "ffffff\r\n" and "\r\n0\r\n\r\n"
  auto one_chunk = [&](size_t data) {
    char size_line[16];
    snprintf(size_line, sizeof size_line, "%06zx\r\n", data);
    return chunked + size_line + std::string(data, 'a') + "\r\n0\r\n\r\n";
  };
  const struct {
    const char* note;
    std::string reply;
    bool reads;
  } cases[] = {
      {"framing and data at the limit", one_chunk(kMaxBodyBytes - framing), true},
      {"one byte past", one_chunk(kMaxBodyBytes - framing + 1), false},
      {"an endless extension", chunked + "5;" + std::string(kMaxBodyBytes, 'e'), false},
      {"an endless trailer", chunked + "0\r\nX: " + std::string(kMaxBodyBytes, 't'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    std::string body = ReadHeld(c.reply, c.reply.size(), kClosed, kMaxBodyBytes);
    if (c.reads) EXPECT_EQ(kMaxBodyBytes - framing, body.size());
    else EXPECT_EQ(kFail, body);
  }
}

// Whether the reply told where its body ends, or only the close did (a
// page read so is checked for its close).
TEST(ReadReplyInto, WhetherTheReplyGaveTheBodysEnd) {
  const struct {
    const char* note;
    std::string reply;
    bool end_given;
  } cases[] = {
      {"a Content-Length", "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nhi", true},
      {"chunks", "HTTP/1.0 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nhi\r\n0\r\n\r\n",
       true},
      {"neither: the close", "HTTP/1.0 200 OK\r\n\r\nhi", false},
      {"neither, and no body", "HTTP/1.0 200 OK\r\n\r\n", false},
      {"no status line", "hi", true},  // closed within the header: no body
      {"another status: no body read", "HTTP/1.0 500 Oops\r\n\r\nhi", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    HeldReply held{c.reply, c.reply.size(), kClosed};
    Deadline deadline(&StillClock, 30000);
    char buffer[64];
    size_t length = 0;
    bool end_given = !c.end_given;
    EXPECT_EQ(ReplyResult::kWhole,
              ReadReplyInto(&Receive, &held, deadline, buffer, sizeof buffer, &length, &end_given));
    EXPECT_EQ(c.end_given, end_given);
  }
}

// Replies received in blocks as large as the reader asks for: the header's
// end falls anywhere in a receive, the last byte of one included, and the
// header limit (its empty line counted) lies inside a receive.
TEST(ReadReplyInto, TheHeaderEndsAnywhereInAReceive) {
  const std::string start = "HTTP/1.0 200 OK\r\nX: ";
  const std::string end = "\r\n\r\n";
  for (size_t header_size : {size_t{100}, size_t{8191}, size_t{8192}, size_t{8193},
                             size_t{16383}, size_t{16384}, size_t{16385}, kMaxHeaderBytes,
                             kMaxHeaderBytes + 1}) {
    SCOPED_TRACE("header of " + std::to_string(header_size) + " bytes");
    std::string header = start + std::string(header_size - start.size() - end.size(), 'a') + end;
    std::string body_bytes = "body" + std::string(4000, 'b');
    std::string reply = header + body_bytes;
    bool fits = header_size <= kMaxHeaderBytes;
    // Each receive asks for the whole buffer: the header's bytes pass
    // through it 8 KiB at a time.
    EXPECT_EQ(fits ? body_bytes : kFail, ReadHeld(reply, reply.size(), kClosed, 8192));
  }
}

// A clock that moves on a millisecond at every reading.
uint32_t g_ms = 0;
// Returns the value before the step, so after a reset to 0 g_ms is also the number of readings
// taken.
uint32_t MovingClock() { return g_ms++; }

TEST(ReadReplyInto, TheDeadlineEndsAReplyThatNeverEnds) {
  // Bytes for ever, one at a time: the header never ends.
  struct Endless {
    static int Receive(void*, char* buffer, int, int) {
      buffer[0] = 'a';
      return 1;
    }
  };
  g_ms = 0;
  Deadline deadline(&MovingClock, 500);
  char buffer[64];
  size_t length = 99;
  EXPECT_EQ(ReplyResult::kFailed,
            ReadReplyInto(&Endless::Receive, nullptr, deadline, buffer, sizeof buffer, &length));
  EXPECT_EQ(0u, length);
  EXPECT_LT(g_ms, 2000u);
}

}  // namespace
}  // namespace ruutix
