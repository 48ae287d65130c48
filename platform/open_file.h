// fopen with the path in the system's own form, for the file services of
// this layer. POSIX turns every backslash of the path into a slash, so a
// Windows path of a test fixture names the same file in both builds.
#ifndef PLATFORM_OPEN_FILE_H
#define PLATFORM_OPEN_FILE_H

#include <stdio.h>

namespace platform {

FILE* OpenFile(const char* path, const char* mode);

}  // namespace platform

#endif
