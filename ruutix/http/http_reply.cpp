#include "ruutix/http/http_reply.h"

#include <string.h>

#include "platform/sockets.h"

namespace ruutix {

namespace {

const int kReceiveBufferSize = 512;
const int kBodyBlock = kReceiveBufferSize - 1;  // at most 511 bytes per receive
// A header line is kept up to this many characters, enough for the status
// line and Content-Length; the rest of a longer line is only counted.
const size_t kKeptLineBytes = 128;
const long kNoLength = -1;
const int kNoStatus = -1;

// What the header said, as far as the reader acts on it.
struct HeaderFacts {
  int status = kNoStatus;         // of a first line that begins "HTTP/"
  long content_length = kNoLength;  // [0, kMaxBodyBytes + 1]
  bool closed = false;            // the peer closed within the header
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
  if (*text < '0' || *text > '9') return -1;
  long value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    if (value > static_cast<long>(kMaxBodyBytes)) return static_cast<long>(kMaxBodyBytes) + 1;
  }
  return value;
}

void ReadLine(const char* line, bool first, HeaderFacts* facts) {
  if (first && strncmp(line, "HTTP/", 5) == 0) {
    const char* blank = strchr(line, ' ');
    long code = blank ? ReadNumber(blank) : -1;
    facts->status = code >= 0 && code <= 999 ? static_cast<int>(code) : 0;
  } else if (StartsWithNoCase(line, "content-length:")) {
    long length = ReadNumber(line + 15);
    if (length >= 0) facts->content_length = length;
  }
}

// Header phase: reads bytes up to and including the empty line. False on a
// receive error, a time-out, the deadline or the size limit; an orderly
// close ends it as done.
bool ReadHeader(ReceiveFn receive, void* context, const Deadline& deadline,
                HeaderFacts* facts) {
  char line[kKeptLineBytes];
  size_t kept = 0;
  size_t line_length = 0;  // characters on the current line other than CR
  size_t header_bytes = 0;
  bool first = true;
  for (;;) {
    int remaining = deadline.RemainingMs();
    if (remaining == 0) return false;
    char byte;
    int n = receive(context, &byte, 1, remaining);
    if (n == platform::kReceiveClosed) {
      facts->closed = true;
      return true;
    }
    if (n != 1) return false;
    if (++header_bytes > kMaxHeaderBytes) return false;
    if (byte == '\0') byte = ' ';  // as in the body: a zero byte is a blank
    if (byte == '\n') {
      if (line_length == 0) return true;
      line[kept] = '\0';
      ReadLine(line, first, facts);
      first = false;
      kept = line_length = 0;
    } else if (byte != '\r') {
      ++line_length;
      if (kept < sizeof line - 1) line[kept++] = byte;
    }
  }
}

// Body phase: appends blocks until the peer closes. False on an error, a
// time-out, the deadline or a body beyond kMaxBodyBytes.
bool ReadBody(ReceiveFn receive, void* context, const Deadline& deadline, std::string* body) {
  char buffer[kReceiveBufferSize];
  for (;;) {
    int remaining = deadline.RemainingMs();
    if (remaining == 0) return false;
    int n = receive(context, buffer, kBodyBlock, remaining);
    if (n == platform::kReceiveClosed) return true;
    if (n < 0) return false;
    if (n > kBodyBlock) return false;  // a receive that claims more than it was given
    if (body->size() + static_cast<size_t>(n) > kMaxBodyBytes) return false;
    body->append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace

bool ReadReply(ReceiveFn receive, void* context, const Deadline& deadline, std::string* body) {
  std::string text;
  HeaderFacts facts;
  if (!ReadHeader(receive, context, deadline, &facts)) return false;
  // Another status's body is no listing, whatever it looks like.
  bool body_wanted = facts.status == kNoStatus || facts.status == 200;
  if (!facts.closed && body_wanted && !ReadBody(receive, context, deadline, &text)) return false;
  // A body cut short of its named length is no whole page.
  if (body_wanted && facts.content_length != kNoLength &&
      text.size() < static_cast<size_t>(facts.content_length))
    return false;
  body->swap(text);
  return true;
}

}  // namespace ruutix
