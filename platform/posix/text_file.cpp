/*
 * Writes one buffer to a file, replacing what it held.
 */
#include "platform/open_file.h"
#include "platform/text_file.h"

namespace platform {

bool WriteTextFile(const char* path, const char* data, size_t length) {
  FILE* file = OpenFile(path, "w");
  if (!file) return false;
  bool ok = fwrite(data, 1, length, file) == length;
  // fclose flushes buffered bytes, so a full disk may show only here.
  if (fclose(file) != 0) ok = false;
  return ok;
}

}  // namespace platform
