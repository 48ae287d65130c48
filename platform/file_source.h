// A file read as a byte stream (a guide on disk).
#ifndef PLATFORM_FILE_SOURCE_H
#define PLATFORM_FILE_SOURCE_H

#include <memory>

#include "platform/byte_source.h"

namespace platform {

// Opens the file at `path` for reading in binary mode. POSIX turns every
// backslash of the path into a slash. Null when the file cannot be opened.
std::unique_ptr<ByteSource> OpenFileSource(const char* path);

}  // namespace platform

#endif
