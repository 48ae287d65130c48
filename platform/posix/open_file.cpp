/*
 * Opens files by path after turning backslashes into slashes; the regular-file variant opens
 * without blocking, checks the type, then restores blocking mode and wraps the descriptor in a
 * FILE.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/open_file.h"

namespace platform {
namespace {

std::string NativePath(const char* path) {
  std::string native(path);
  for (char& c : native)
    if (c == '\\') c = '/';
  return native;
}

}  // namespace

FILE* OpenFile(const char* path, const char* mode) { return fopen(NativePath(path).c_str(), mode); }

FILE* OpenRegularFileForReading(const char* path, FileOpenResult* result) {
  // O_NONBLOCK: a FIFO without a writer, or a device, would block open itself.
  int fd = open(NativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *result = kFileCannotBeOpened;
    return nullptr;
  }
  struct stat info;
  // Asks about the descriptor already open, not the path, which could name another file by now.
  const bool known = fstat(fd, &info) == 0;
  if (!known || !S_ISREG(info.st_mode)) {
    // A folder cannot be opened on Windows either.
    *result = known && !S_ISDIR(info.st_mode) ? kFileNotRegular : kFileCannotBeOpened;
    close(fd);
    return nullptr;
  }
  int flags = fcntl(fd, F_GETFL);
  FILE* file = flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ? nullptr
                                                                         : fdopen(fd, "rb");
  // fdopen takes over the descriptor only on success, so here it must still be closed by hand.
  if (!file) {
    close(fd);
    *result = kFileCannotBeOpened;
    return nullptr;
  }
  *result = kFileOpened;
  return file;
}

}  // namespace platform
