#include <stdio.h>
#include <string.h>

#include "platform/text_file.h"

namespace platform {

namespace {

// The bytes the file holds, or -1 when it cannot be read.
long FileSize(const char* path) {
  FILE* file = fopen(path, "rb");
  if (!file) return -1;
  long size = fseek(file, 0, SEEK_END) == 0 ? ftell(file) : -1;
  fclose(file);
  return size;
}

}  // namespace

bool WriteTextFile(const char* path, const char* data, size_t length) {
  FILE* file = fopen(path, "w");
  if (!file) return false;
  bool ok = fwrite(data, 1, length, file) == length;
  if (fclose(file) != 0) ok = false;
  if (!ok) return false;
  // A write cut short by a full disk is not always reported by the C
  // library (Wine's, for one), so the size is read back: text mode stores
  // each line feed as CR LF.
  size_t line_feeds = 0;
  for (const char* p = data; (p = static_cast<const char*>(memchr(p, '\n', data + length - p)));
       ++p)
    ++line_feeds;
  return FileSize(path) == static_cast<long>(length + line_feeds);
}

}  // namespace platform
