// A byte source over bytes in memory, read in small pieces so that parsers
// see tokens split across reads; it may fail at its end instead of ending.
#ifndef TESTS_PLATFORM_MEMORY_SOURCE_H
#define TESTS_PLATFORM_MEMORY_SOURCE_H

#include <string.h>

#include <string>

#include "platform/byte_source.h"

namespace test_platform {

class MemorySource : public platform::ByteSource {
 public:
  explicit MemorySource(std::string bytes, bool fail_at_end = false)
      : bytes_(std::move(bytes)), fail_at_end_(fail_at_end) {}
  long Read(char* buffer, size_t capacity) override {
    size_t left = bytes_.size() - at_;
    if (left == 0) return fail_at_end_ ? -1 : 0;
    size_t count = left < capacity ? left : capacity;
    if (count > 7) count = 7;
    memcpy(buffer, bytes_.data() + at_, count);
    at_ += count;
    return static_cast<long>(count);
  }

 private:
  std::string bytes_;
  bool fail_at_end_;
  size_t at_ = 0;
};

}  // namespace test_platform

#endif
