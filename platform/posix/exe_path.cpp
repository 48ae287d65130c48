#include <unistd.h>

#include "platform/exe_path.h"

namespace platform {

size_t ExecutablePath(char* out, size_t capacity) {
  ssize_t n = readlink("/proc/self/exe", out, capacity - 1);
  if (n < 0) n = 0;
  out[n] = '\0';
  return static_cast<size_t>(n);
}

char PathSeparator() { return '/'; }

}  // namespace platform
