#include <unistd.h>

#include "platform/exe_path.h"

namespace platform {

std::string ExecutablePath() {
  // readlink fills the buffer without a zero and says nothing of a cut:
  // a result that fills it may have been cut, so try again with twice the room.
  for (size_t size = 1024; size <= (1u << 24); size *= 2) {
    std::string path(size, '\0');
    ssize_t n = readlink("/proc/self/exe", &path[0], size);
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < size) {
      path.resize(static_cast<size_t>(n));
      return path;
    }
  }
  return std::string();
}

char PathSeparator() { return '/'; }

}  // namespace platform
