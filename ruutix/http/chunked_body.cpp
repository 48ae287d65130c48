#include "ruutix/http/chunked_body.h"

#include <string.h>

namespace ruutix {

namespace {

// The value of a hex digit, or -1.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

ChunkedBody::Status ChunkedBody::Take(char* bytes, size_t count, size_t max_bytes,
                                      size_t* kept) {
  size_t out = 0;
  size_t i = 0;
  Status status = kGoesOn;
  while (i < count && status == kGoesOn) {
    if (state_ == kData) {
      // The data bytes at once, moved down over the framing before them.
      size_t n = count - i < size_ ? count - i : size_;
      taken_ += n;
      if (taken_ > max_bytes) {
        status = kMalformed;
        break;
      }
      if (out != i) memmove(bytes + out, bytes + i, n);
      out += n;
      i += n;
      size_ -= n;
      if (size_ == 0) state_ = kDataCr;
      continue;
    }
    if (++taken_ > max_bytes) {
      status = kMalformed;
      break;
    }
    char c = bytes[i++];
    int digit = HexValue(c);
    if ((state_ == kSizeStart || state_ == kSizeDigits) && digit >= 0) {
      // A chunk longer than the body may be is never read whole; checked
      // before the size grows, so no digits overflow it.
      if (size_ > (max_bytes - static_cast<size_t>(digit)) / 16) status = kMalformed;
      size_ = size_ * 16 + static_cast<size_t>(digit);
      state_ = kSizeDigits;
      continue;
    }
    // A size line's end: the chunk's data follow, or the trailer after the last.
    const State after_size = size_ == 0 ? kTrailer : kData;
    switch (state_) {
      case kSizeStart:
        status = kMalformed;
        break;
      case kSizeDigits:
      case kSizeBlanks:
        if (c == ' ' || c == '\t') state_ = kSizeBlanks;
        else if (c == ';') state_ = kExtension;
        else if (c == '\r') state_ = kSizeLf;
        else if (c == '\n') state_ = after_size;
        else status = kMalformed;
        break;
      case kExtension:
        if (c == '\n') state_ = after_size;
        break;
      case kSizeLf:
        if (c == '\n') state_ = after_size;
        else status = kMalformed;
        break;
      case kDataCr:
        if (c == '\r') state_ = kDataLf;
        else if (c == '\n') state_ = kSizeStart;
        else status = kMalformed;
        break;
      case kDataLf:
        if (c == '\n') state_ = kSizeStart;
        else status = kMalformed;
        break;
      case kTrailer:
        if (c == '\n' && line_length_ == 0) status = kEnded;
        else if (c == '\n') line_length_ = 0;
        else if (c != '\r') ++line_length_;
        break;
      case kData:
        break;  // taken above
    }
  }
  *kept = out;
  return status;
}

}  // namespace ruutix
