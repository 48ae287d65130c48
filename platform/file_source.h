// A file read as a byte stream (a guide on disk).
#ifndef PLATFORM_FILE_SOURCE_H
#define PLATFORM_FILE_SOURCE_H

#include <memory>

#include "platform/byte_source.h"
#include "platform/open_file.h"

namespace platform {

// Opens the regular file at `path` for reading in binary mode (POSIX turns
// every backslash of the path into a slash). A FIFO, a pipe or a device is
// refused unread, so no source waits on a writer or a line. With `total_ms`
// above 0, a Read that begins more than `total_ms` after the open fails, as
// a download does past its limit. Null when the file cannot be opened or is
// no regular file; `result`, when given, says which.
std::unique_ptr<ByteSource> OpenFileSource(const char* path, int total_ms = 0,
                                           FileOpenResult* result = nullptr);

}  // namespace platform

#endif
