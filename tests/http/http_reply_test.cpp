// The reply reader on replies held in memory, each fed whole and then one
// byte per receive: the status, Content-Length, the header's end and size
// limit, and how the bytes end (the peer's close, an error, a time-out).
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "platform/sockets.h"
#include "ruutix/http/deadline.h"
#include "ruutix/http/http_reply.h"

namespace ruutix {
namespace {

uint32_t StillClock() { return 0; }

// The reply's bytes, at most `chunk` per receive, then `ending` for ever.
struct HeldReply {
  std::string bytes;
  size_t chunk;
  int ending;
  size_t at = 0;
};

int Receive(void* context, char* buffer, int capacity, int timeout_ms) {
  HeldReply* r = static_cast<HeldReply*>(context);
  EXPECT_GT(capacity, 0);
  EXPECT_GT(timeout_ms, 0);
  if (r->at == r->bytes.size()) return r->ending;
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

struct ReplyCase {
  const char* note;
  std::string reply;
  int ending;
  std::string body;  // kFail: ReadReply fails and leaves the body as it was
};

TEST(ReadReply, CaseTableWholeAndByteByByte) {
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
  for (const ReplyCase& c : cases) {
    for (size_t chunk : {c.reply.size() + 1, static_cast<size_t>(1)}) {
      SCOPED_TRACE(std::string(c.note) + (chunk == 1 ? ", byte by byte" : ", whole"));
      HeldReply held{c.reply, chunk, c.ending};
      Deadline deadline(&StillClock, 30000);
      std::string body = "unchanged";
      bool read = ReadReply(&Receive, &held, deadline, &body);
      EXPECT_EQ(c.body != kFail, read);
      EXPECT_EQ(c.body != kFail ? c.body : "unchanged", body);
    }
  }
}

// Replies received in blocks as large as the reader asks for: the header's
// end falls anywhere in a receive, the last byte of one included, and the
// header limit (its empty line counted) lies inside a receive.
TEST(ReadReply, TheHeaderEndsAnywhereInAReceive) {
  const std::string start = "HTTP/1.0 200 OK\r\nX: ";
  const std::string end = "\r\n\r\n";
  for (size_t header_size : {size_t{100}, size_t{8191}, size_t{8192}, size_t{8193},
                             size_t{16383}, size_t{16384}, size_t{16385}, kMaxHeaderBytes,
                             kMaxHeaderBytes + 1}) {
    SCOPED_TRACE("header of " + std::to_string(header_size) + " bytes");
    std::string header = start + std::string(header_size - start.size() - end.size(), 'a') + end;
    std::string body_bytes = "body" + std::string(9000, 'b');
    HeldReply held{header + body_bytes, header.size() + body_bytes.size(), kClosed};
    Deadline deadline(&StillClock, 30000);
    std::string body = "unchanged";
    bool fits = header_size <= kMaxHeaderBytes;
    EXPECT_EQ(fits, ReadReply(&Receive, &held, deadline, &body));
    EXPECT_EQ(fits ? body_bytes : "unchanged", body);
  }
}

// A clock that moves on a millisecond at every reading.
uint32_t g_ms = 0;
uint32_t MovingClock() { return g_ms++; }

TEST(ReadReply, TheDeadlineEndsAReplyThatNeverEnds) {
  // Bytes for ever, one at a time: the header never ends.
  struct Endless {
    static int Receive(void*, char* buffer, int, int) {
      buffer[0] = 'a';
      return 1;
    }
  };
  g_ms = 0;
  Deadline deadline(&MovingClock, 500);
  std::string body = "unchanged";
  EXPECT_FALSE(ReadReply(&Endless::Receive, nullptr, deadline, &body));
  EXPECT_EQ("unchanged", body);
  EXPECT_LT(g_ms, 2000u);
}

}  // namespace
}  // namespace ruutix
