#include "ruutix/http/http_reply.h"

#include <stdint.h>
#include <string.h>

#include "platform/sockets.h"
#include "ruutix/http/chunked_body.h"
#include "ruutix/text/decimal_digits.h"

namespace ruutix {

namespace {

// Every receive asks for this many bytes; the header and the start of the
// body may come in the same receive.
const int kReceiveBufferSize = 8192;
// A header line is kept up to this many characters, enough for the status
// line and Content-Length; the rest of a longer line is only counted.
const size_t kKeptLineBytes = 128;
const long kNoLength = -1;
const int kNoStatus = -1;

// What the header said, as far as the reader acts on it.
struct HeaderFacts {
  int status = kNoStatus;           // of a first line that begins "HTTP/"
  long content_length = kNoLength;  // [0, kMaxBodyBytes + 1]
  bool chunked = false;             // the body comes in chunks
};

bool StartsWithNoCase(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix) {
    char c = *text;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != *prefix) return false;
  }
  return true;
}

// Leading decimal digits after blanks; -1 without any. Clamped above
// kMaxBodyBytes, where every body is too long anyway.
long ReadNumber(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  size_t digits;
  long value = ReadDecimalInRange(text, SIZE_MAX, static_cast<long>(kMaxBodyBytes) + 1, &digits);
  return digits > 0 ? value : -1;
}

// Whether a Transfer-Encoding value names chunked as its last coding, the
// one that frames the body (blanks around it, any letter case).
bool EndsInChunked(const char* value) {
  const char kChunked[] = "chunked";
  const size_t n = sizeof kChunked - 1;
  size_t end = strlen(value);
  while (end > 0 && (value[end - 1] == ' ' || value[end - 1] == '\t')) --end;
  if (end < n || !StartsWithNoCase(value + end - n, kChunked)) return false;
  // "chunked" as a whole word: after the start, a blank or a comma.
  if (end == n) return true;
  char before = value[end - n - 1];
  return before == ' ' || before == '\t' || before == ',';
}

void ReadLine(const char* line, bool first, HeaderFacts* facts) {
  if (first && strncmp(line, "HTTP/", 5) == 0) {
    const char* blank = strchr(line, ' ');
    long code = blank ? ReadNumber(blank) : -1;
    facts->status = code >= 0 && code <= 999 ? static_cast<int>(code) : 0;
  } else if (StartsWithNoCase(line, "content-length:")) {
    long length = ReadNumber(line + 15);
    if (length >= 0) facts->content_length = length;
  } else if (StartsWithNoCase(line, "transfer-encoding:")) {
    facts->chunked = EndsInChunked(line + 18);
  }
}

// The header's lines, read a byte at a time out of the receive buffer up to
// and including the empty line.
class HeaderLines {
 public:
  // Takes the next byte. True once it ended the header; false while the
  // header goes on or when it grew past kMaxHeaderBytes (too_long()).
  bool Take(char byte) {
    if (++bytes_ > kMaxHeaderBytes) return false;
    if (byte == '\0') byte = ' ';  // as in the body: a zero byte is a blank
    if (byte == '\n') {
      if (line_length_ == 0) return true;
      line_[kept_] = '\0';
      ReadLine(line_, first_, &facts_);
      first_ = false;
      kept_ = line_length_ = 0;
    } else if (byte != '\r') {
      ++line_length_;
      if (kept_ < sizeof line_ - 1) line_[kept_++] = byte;
    }
    return false;
  }
  bool too_long() const { return bytes_ > kMaxHeaderBytes; }
  const HeaderFacts& facts() const { return facts_; }

 private:
  HeaderFacts facts_;
  char line_[kKeptLineBytes];
  size_t kept_ = 0;
  size_t line_length_ = 0;  // characters on the current line other than CR
  size_t bytes_ = 0;
  bool first_ = true;
};

// One receive into `buffer` within what is left of `deadline`: a byte count
// in [1, kReceiveBufferSize], kReceiveClosed, or -1 for every failure (an
// error, a time-out, the deadline passed, a count beyond what was asked).
int ReceiveBlock(ReceiveFn receive, void* context, const Deadline& deadline, char* buffer) {
  int remaining = deadline.RemainingMs();
  if (remaining == 0) return -1;
  int n = receive(context, buffer, kReceiveBufferSize, remaining);
  if (n == platform::kReceiveClosed) return n;
  return n < 0 || n > kReceiveBufferSize ? -1 : n;
}

// Appends bytes to the body; false past kMaxBodyBytes.
bool AppendToBody(const char* bytes, size_t count, std::string* body) {
  if (body->size() + count > kMaxBodyBytes) return false;
  body->append(bytes, count);
  return true;
}

// The body as it comes, each block of `received` bytes at `bytes` taken as
// it arrives; a chunked body is decoded first.
class BodyReader {
 public:
  BodyReader(const HeaderFacts& facts, std::string* text) : facts_(facts), text_(text) {}

  // Takes the next block (decoded in place when chunked); false when the
  // body is malformed or too long.
  bool Take(char* bytes, size_t received) {
    if (!facts_.chunked) return AppendToBody(bytes, received, text_);
    // The framing counts towards the limit as well, so that an endless
    // size line or trailer ends as an endless body does.
    size_t kept = 0;
    ChunkedBody::Status status = chunks_.Take(bytes, received, kMaxBodyBytes, &kept);
    if (status == ChunkedBody::kMalformed) return false;
    ended_ = status == ChunkedBody::kEnded;
    return AppendToBody(bytes, kept, text_);
  }
  // Whether the body is complete without waiting for the close.
  bool ended() const { return ended_; }
  // Whether what came by the close is the whole body: all its chunks, or
  // no less than its Content-Length.
  bool WholeAtClose() const {
    if (facts_.chunked) return ended_;
    return facts_.content_length == kNoLength ||
           text_->size() >= static_cast<size_t>(facts_.content_length);
  }

 private:
  const HeaderFacts& facts_;
  std::string* text_;
  ChunkedBody chunks_;
  bool ended_ = false;
};

}  // namespace

bool ReadReply(ReceiveFn receive, void* context, const Deadline& deadline, std::string* body) {
  char buffer[kReceiveBufferSize];
  HeaderLines header;
  // Header phase: receives until the empty line; what follows it in the
  // same receive is the start of the body. The peer's close ends it too.
  int received = 0;
  int body_start = -1;  // in buffer, once the header has ended
  while (body_start < 0) {
    received = ReceiveBlock(receive, context, deadline, buffer);
    if (received < 0) return false;
    if (received == platform::kReceiveClosed) break;
    for (int i = 0; i < received && body_start < 0; ++i) {
      if (header.Take(buffer[i])) body_start = i + 1;
      else if (header.too_long()) return false;
    }
  }
  const HeaderFacts& facts = header.facts();
  // Another status's body is no listing, whatever it looks like.
  bool body_wanted = facts.status == kNoStatus || facts.status == 200;
  std::string text;
  BodyReader reader(facts, &text);
  if (body_start >= 0 && body_wanted) {
    // Body phase: the rest of the buffer, then every receive until the
    // close (or the last chunk).
    if (!reader.Take(buffer + body_start, static_cast<size_t>(received - body_start)))
      return false;
    while (!reader.ended()) {
      int n = ReceiveBlock(receive, context, deadline, buffer);
      if (n < 0) return false;
      if (n == platform::kReceiveClosed) break;
      if (!reader.Take(buffer, static_cast<size_t>(n))) return false;
    }
  }
  // A body cut short (of its named length, or of its last chunk) is no
  // whole page.
  if (body_wanted && !reader.WholeAtClose()) return false;
  body->swap(text);
  return true;
}

}  // namespace ruutix
