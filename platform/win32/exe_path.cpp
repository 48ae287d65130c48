#include <windows.h>

#include "platform/exe_path.h"

namespace platform {

size_t ExecutablePath(char* out, size_t capacity) {
  DWORD n = GetModuleFileNameA(nullptr, out, static_cast<DWORD>(capacity));
  if (n >= capacity) n = static_cast<DWORD>(capacity - 1);  // cut; older systems leave no zero
  out[n] = '\0';
  return n;
}

char PathSeparator() { return '\\'; }

}  // namespace platform
