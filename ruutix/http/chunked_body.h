// A body sent in chunks ("Transfer-Encoding: chunked"), decoded as its bytes
// come: each chunk is a line with its size in hexadecimal (an extension
// after ';' is ignored), that many data bytes and a line end; a chunk of
// size 0 ends the body, and the trailer lines after it, up to an empty
// line, are skipped.
#pragma once

#include <stddef.h>

namespace ruutix {

class ChunkedBody {
 public:
  enum Status { kGoesOn, kEnded, kMalformed };

  // Preconditions: the body has not ended or been found malformed.
  // Decodes bytes[0, count) in place: the data bytes among them are moved
  // to the front, in order, and *kept is their count (<= count). kEnded
  // once the trailer's empty line is taken (bytes after it are not read).
  // kMalformed for a size line that does not begin with a hex digit or
  // holds anything but blanks or an extension after its digits, for data
  // not followed by its line end, and once the body's bytes, framing
  // included, come to more than `max_bytes` (so a size line or trailer
  // without end fails too).
  Status Take(char* bytes, size_t count, size_t max_bytes, size_t* kept);

 private:
  enum State {
    kSizeStart,   // the first digit of a size line
    kSizeDigits,  // more digits, blanks, ';', CR or LF
    kSizeBlanks,  // after a blank: more blanks, ';', CR or LF
    kExtension,   // up to the LF
    kSizeLf,      // after the CR of a size line
    kData,
    kDataCr,      // the line end after the data
    kDataLf,
    kTrailer,     // a trailer line; one with nothing but CRs ends the body
  };
  State state_ = kSizeStart;
  size_t size_ = 0;          // the chunk's size, then its bytes still to come
  size_t line_length_ = 0;   // characters of the trailer line other than CR
  size_t taken_ = 0;         // bytes of the body taken, framing included
};

}  // namespace ruutix
