// fopen with the path in the system's own form, for the file services of
// this layer. POSIX turns every backslash of the path into a slash, so a
// Windows path of a test fixture names the same file in both builds.
#ifndef PLATFORM_OPEN_FILE_H
#define PLATFORM_OPEN_FILE_H

#include <stdio.h>

namespace platform {

FILE* OpenFile(const char* path, const char* mode);

enum FileOpenResult {
  kFileOpened,
  kFileCannotBeOpened,  // missing, a folder, no access
  kFileNotRegular,      // a FIFO, a pipe, a device: never waited on
};

// Opens `path` for reading in binary mode only when it names a regular file
// (on Windows a disk file). Opening itself never waits: POSIX opens without
// blocking and checks the type before the first read; Windows refuses the
// reserved device names (CON, COM1, NUL.txt, \\.\...) unopened and checks the
// type of what it opened. Null otherwise, with `*result` saying why.
FILE* OpenRegularFileForReading(const char* path, FileOpenResult* result);

}  // namespace platform

#endif
