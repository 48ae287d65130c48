#include <stdio.h>

#include <string>

#include "platform/text_file.h"

namespace platform {

bool WriteTextFile(const char* path, const char* data, size_t length) {
  std::string native(path);
  for (char& c : native)
    if (c == '\\') c = '/';
  FILE* file = fopen(native.c_str(), "w");
  if (!file) return false;
  bool ok = fwrite(data, 1, length, file) == length;
  if (fclose(file) != 0) ok = false;
  return ok;
}

}  // namespace platform
