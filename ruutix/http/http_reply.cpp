#include "ruutix/http/http_reply.h"

#include <stdint.h>
#include <string.h>

#include "platform/sockets.h"
#include "ruutix/http/chunked_body.h"
#include "ruutix/text/ascii_case.h"
#include "ruutix/text/decimal_digits.h"

namespace ruutix {

namespace {

// A receive asks for all the room the body has left, up to this many bytes;
// the header and the start of the body may come in the same receive.
const int kMaxReceiveBytes = 1 << 30;
// Where bytes are received once the body's store is full: any that are
// body show it goes on past the store.
const size_t kScratchBytes = 512;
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

// One receive of at most `capacity` bytes (> 0) into `buffer` within what
// is left of `deadline`: a byte count in [1, capacity], kReceiveClosed, or
// -1 for every failure (an error, a time-out, the deadline passed, a count
// beyond what was asked).
int ReceiveBlock(ReceiveFn receive, void* context, const Deadline& deadline, char* buffer,
                 size_t capacity) {
  int remaining = deadline.RemainingMs();
  if (remaining == 0) return -1;
  const int asked = capacity > static_cast<size_t>(kMaxReceiveBytes)
                        ? kMaxReceiveBytes
                        : static_cast<int>(capacity);
  int n = receive(context, buffer, asked, remaining);
  if (n == platform::kReceiveClosed) return n;
  return n < 0 || n > asked ? -1 : n;
}

// Where the body is received: the caller's buffer, the held bytes, then
// the room after them. Room() stays where it is until Took(), so bytes
// received there can be decoded and taken in place.
class FixedStore {
 public:
  FixedStore(char* buffer, size_t capacity) : buffer_(buffer), capacity_(capacity) {}
  // Where the next body bytes go; *room of them fit (0 when the store is full).
  char* Room(size_t* room) {
    *room = capacity_ - size_;
    return buffer_ + size_;
  }
  // The `count` bytes at Room() are body now.
  void Took(size_t count) { size_ += count; }
  size_t size() const { return size_; }

 private:
  char* buffer_;
  size_t capacity_;
  size_t size_ = 0;
};

enum class BodyStatus { kGoesOn, kEnded, kFailed, kTooLong };

// The body as it comes, each block taken as it arrives: a chunked body
// decoded first, in place, and what is left of it moved to the store's room
// unless it was received there.
class BodyReader {
 public:
  BodyReader(const HeaderFacts& facts, FixedStore* store) : facts_(facts), store_(store) {}

  // Takes `count` received bytes at `bytes`, which lie at the store's Room()
  // or outside the store.
  BodyStatus Take(char* bytes, size_t count) {
    size_t kept = count;
    if (facts_.chunked) {
      // The framing counts towards the limit as well, so that an endless
      // size line or trailer ends as an endless body does.
      ChunkedBody::Status status = chunks_.Take(bytes, count, kMaxBodyBytes, &kept);
      if (status == ChunkedBody::kMalformed) return BodyStatus::kFailed;
      ended_ = status == ChunkedBody::kEnded;
    }
    size_t room;
    char* to = store_->Room(&room);
    if (kept > room) return BodyStatus::kTooLong;
    if (to != bytes) memmove(to, bytes, kept);
    store_->Took(kept);
    return ended_ ? BodyStatus::kEnded : BodyStatus::kGoesOn;
  }
  // Whether what came by the close is the whole body: all its chunks, or
  // no less than its Content-Length.
  bool WholeAtClose() const {
    if (facts_.chunked) return ended_;
    return facts_.content_length == kNoLength ||
           store_->size() >= static_cast<size_t>(facts_.content_length);
  }

 private:
  const HeaderFacts& facts_;
  FixedStore* store_;
  ChunkedBody chunks_;
  bool ended_ = false;
};

// Where the next receive goes: the store's room, or `scratch` once the
// store is full (bytes that come then show whether the body goes on).
char* ReceiveArea(FixedStore* store, char* scratch, size_t scratch_size, size_t* capacity) {
  char* room = store->Room(capacity);
  if (*capacity > 0) return room;
  *capacity = scratch_size;
  return scratch;
}

// The reply into `store`: the header read out of each receive byte by
// byte, the body received straight into the store.
ReplyResult ReadIntoStore(ReceiveFn receive, void* context, const Deadline& deadline,
                          FixedStore* store, bool* end_given) {
  char scratch[kScratchBytes];
  HeaderLines header;
  // Header phase: receives until the empty line; what follows it in the
  // same receive is the start of the body. The peer's close ends it too.
  char* area = scratch;
  int received = 0;
  int body_start = -1;  // in area, once the header has ended
  while (body_start < 0) {
    size_t capacity;
    area = ReceiveArea(store, scratch, sizeof scratch, &capacity);
    received = ReceiveBlock(receive, context, deadline, area, capacity);
    if (received < 0) return ReplyResult::kFailed;
    if (received == platform::kReceiveClosed) break;
    for (int i = 0; i < received && body_start < 0; ++i) {
      if (header.Take(area[i])) body_start = i + 1;
      else if (header.too_long()) return ReplyResult::kFailed;
    }
  }
  const HeaderFacts& facts = header.facts();
  // Another status's body is no listing, whatever it looks like.
  bool body_wanted = facts.status == kNoStatus || facts.status == 200;
  // Only a body read up to the close, with no length and no chunks, has
  // an end that nothing told.
  if (end_given)
    *end_given = body_start < 0 || !body_wanted || facts.chunked ||
                 facts.content_length != kNoLength;
  BodyReader reader(facts, store);
  if (body_start >= 0 && body_wanted) {
    // Body phase: the rest of the header's last receive, moved down to the
    // start of the store, then every receive until the close (or the last
    // chunk).
    BodyStatus status = reader.Take(area + body_start, static_cast<size_t>(received - body_start));
    while (status == BodyStatus::kGoesOn) {
      size_t capacity;
      area = ReceiveArea(store, scratch, sizeof scratch, &capacity);
      int n = ReceiveBlock(receive, context, deadline, area, capacity);
      if (n < 0) return ReplyResult::kFailed;
      if (n == platform::kReceiveClosed) break;
      status = reader.Take(area, static_cast<size_t>(n));
    }
    if (status == BodyStatus::kFailed) return ReplyResult::kFailed;
    if (status == BodyStatus::kTooLong) return ReplyResult::kTooLong;
  }
  // A body cut short (of its named length, or of its last chunk) is no
  // whole page.
  if (body_wanted && !reader.WholeAtClose()) return ReplyResult::kFailed;
  return ReplyResult::kWhole;
}

}  // namespace

ReplyResult ReadReplyInto(ReceiveFn receive, void* context, const Deadline& deadline,
                          char* buffer, size_t capacity, size_t* length, bool* end_given) {
  if (end_given) *end_given = false;
  FixedStore store(buffer, capacity);
  ReplyResult result = ReadIntoStore(receive, context, deadline, &store, end_given);
  *length = result == ReplyResult::kWhole ? store.size() : 0;
  return result;
}

}  // namespace ruutix
