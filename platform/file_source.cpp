/*
 * Wraps a C file handle as a byte stream; the source owns the handle and closes it when destroyed.
 */
#include <stdio.h>

#include "platform/file_source.h"
#include "platform/open_file.h"

namespace platform {
namespace {

class FileSource : public ByteSource {
 public:
  explicit FileSource(FILE* file) : file_(file) {}
  ~FileSource() override { fclose(file_); }

  long Read(char* buffer, size_t capacity) override {
    if (failed_) return -1;
    size_t count = fread(buffer, 1, capacity, file_);
    // Bytes read ahead of an error are handed over first; the error check is reached only when a
    // read yields none.
    if (count > 0) return static_cast<long>(count);
    if (ferror(file_)) {
      failed_ = true;
      return -1;
    }
    return 0;
  }

 private:
  FILE* file_;
  bool failed_ = false;
};

}  // namespace

std::unique_ptr<ByteSource> OpenFileSource(const char* path) {
  FILE* file = OpenFile(path, "rb");
  if (!file) return nullptr;
  return std::unique_ptr<ByteSource>(new FileSource(file));
}

}  // namespace platform
