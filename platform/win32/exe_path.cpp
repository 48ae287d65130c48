#include <windows.h>

#include "platform/exe_path.h"

namespace platform {

std::string ExecutablePath() {
  // A path that fills the buffer was cut (the call then answers the buffer's
  // size, and older systems leave no zero): try again with twice the room.
  for (DWORD size = 1024; size <= (1u << 16); size *= 2) {
    std::string path(size, '\0');
    DWORD n = GetModuleFileNameA(nullptr, &path[0], size);
    if (n == 0) return std::string();
    if (n < size) {
      path.resize(n);
      return path;
    }
  }
  return std::string();
}

char PathSeparator() { return '\\'; }

}  // namespace platform
