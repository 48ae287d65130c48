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

// The executable's folder, ending in its separator; empty when the path
// has no folder (or on failure).
std::string ExecutableFolder();

// The path of `file_name` in the executable's folder.
std::string BesideExecutable(const char* file_name);

}  // namespace platform

#endif
