// A stream of bytes read in pieces: a file, a download, an unpacked stream.
#ifndef PLATFORM_BYTE_SOURCE_H
#define PLATFORM_BYTE_SOURCE_H

#include <stddef.h>

namespace platform {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `capacity` (>= 1) bytes into `buffer`. Returns the count
  // read (>= 1), 0 at the end of the stream, or -1 on a failure, after
  // which the stream is over.
  virtual long Read(char* buffer, size_t capacity) = 0;
  // The HTTP status that failed a download (404, 500, ...); 0 for a source
  // that is no download, or one that failed otherwise.
  virtual int FailedStatus() const { return 0; }
};

}  // namespace platform

#endif
