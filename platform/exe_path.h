// The full path of the running program's executable (the host's).
#ifndef PLATFORM_EXE_PATH_H
#define PLATFORM_EXE_PATH_H

#include <string>

namespace platform {

// The whole path, however long (the buffer grows until it fits); empty on
// failure.
std::string ExecutablePath();

// The character that ends a folder in such a path: '\\' on Windows, '/' on POSIX.
char PathSeparator();

}  // namespace platform

#endif
