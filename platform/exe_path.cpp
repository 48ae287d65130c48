/*
 * Cuts the program's path after its last separator, so a file name can be appended directly.
 */
#include "platform/exe_path.h"

namespace platform {

std::string ExecutableFolder() {
  std::string path = ExecutablePath();
  size_t last = path.rfind(PathSeparator());
  path.resize(last == std::string::npos ? 0 : last + 1);
  return path;
}

std::string BesideExecutable(const char* file_name) { return ExecutableFolder() + file_name; }

}  // namespace platform
