// A byte source over bytes in memory, read in pieces of at most a given
// size (small ones by default, so that parsers see tokens split across
// reads); at its end it ends, or fails when asked to.
#pragma once

#include <stddef.h>
#include <string.h>

#include <string_view>

#include "platform/byte_source.h"

namespace test_support {

class MemorySource : public platform::ByteSource {
 public:
  enum class AtEnd { kEnd, kFail };
  static const size_t kSmallPieces = 7;

  // `bytes` stay the caller's and outlive the source.
  explicit MemorySource(std::string_view bytes, size_t piece = kSmallPieces,
                        AtEnd at_end = AtEnd::kEnd)
      : bytes_(bytes), piece_(piece), at_end_(at_end) {}

  long Read(char* buffer, size_t capacity) override {
    size_t left = bytes_.size() - at_;
    if (left == 0) return at_end_ == AtEnd::kFail ? -1 : 0;
    size_t count = left < capacity ? left : capacity;
    if (count > piece_) count = piece_;
    memcpy(buffer, bytes_.data() + at_, count);
    at_ += count;
    return static_cast<long>(count);
  }

 private:
  std::string_view bytes_;
  size_t piece_;
  AtEnd at_end_;
  size_t at_ = 0;
};

}  // namespace test_support
