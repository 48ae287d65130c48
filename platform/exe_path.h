// The full path of the running program's executable (the host's).
#ifndef PLATFORM_EXE_PATH_H
#define PLATFORM_EXE_PATH_H

#include <stddef.h>

namespace platform {

// Writes the path, zero-terminated and cut to fit, into `out`.
// Preconditions: capacity >= 1. Returns the length written (0 on failure).
size_t ExecutablePath(char* out, size_t capacity);

// The character that ends a folder in such a path: '\\' on Windows, '/' on POSIX.
char PathSeparator();

}  // namespace platform

#endif
