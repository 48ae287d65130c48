/*
 * Reads a file as a ByteSource, with an optional time limit counted from the source's creation.
 * OpenFileSource hands the open FILE to a FileSource, which closes it when destroyed.
 */
#include <stdio.h>

#include "platform/file_source.h"
#include "platform/monotonic_clock.h"

namespace platform {
namespace {

class FileSource : public ByteSource {
 public:
  FileSource(FILE* file, int total_ms)
      : file_(file), total_ms_(total_ms), started_ms_(MonotonicMs()) {}
  ~FileSource() override { fclose(file_); }

  long Read(char* buffer, size_t capacity) override {
    if (failed_) return -1;
    // Checked only before a read, so a slow fread can overrun the limit.
    if (total_ms_ > 0 && MonotonicMs() - started_ms_ > static_cast<uint32_t>(total_ms_)) {
      failed_ = true;
      return -1;
    }
    size_t count = fread(buffer, 1, capacity, file_);
    // Bytes that arrive before an error are still delivered; ferror matters only when none came.
    if (count > 0) return static_cast<long>(count);
    if (ferror(file_)) {
      failed_ = true;
      return -1;
    }
    return 0;
  }

 private:
  FILE* file_;
  int total_ms_;  // 0: no limit
  uint32_t started_ms_;
  // Once set, it stays set, so later reads keep returning -1.
  bool failed_ = false;
};

}  // namespace

std::unique_ptr<ByteSource> OpenFileSource(const char* path, int total_ms,
                                           FileOpenResult* result) {
  FileOpenResult why = kFileCannotBeOpened;
  FILE* file = OpenRegularFileForReading(path, &why);
  if (result) *result = why;
  if (!file) return nullptr;
  return std::unique_ptr<ByteSource>(new FileSource(file, total_ms));
}

}  // namespace platform
