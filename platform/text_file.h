// Text-mode file output: create or truncate, write, close.
#ifndef PLATFORM_TEXT_FILE_H
#define PLATFORM_TEXT_FILE_H

#include <stddef.h>

namespace platform {

// Writes `length` bytes to the file at `path` in text mode (on Windows each
// line feed is stored as CR LF). POSIX turns every backslash of the path into
// a slash. Returns true only when the file opened, every byte was written and
// the file closed without error.
bool WriteTextFile(const char* path, const char* data, size_t length);

}  // namespace platform

#endif
