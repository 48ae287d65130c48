/*
 * Opens a file by a copy of its path with backslashes turned into slashes.
 */
#include <string>

#include "platform/open_file.h"

namespace platform {

FILE* OpenFile(const char* path, const char* mode) {
  std::string native(path);
  for (char& c : native)
    if (c == '\\') c = '/';
  return fopen(native.c_str(), mode);
}

}  // namespace platform
