#include "ruutix/xmltv/guide_bytes.h"

#include <string.h>
#include <zlib.h>

namespace ruutix {

namespace {

const size_t kInputBytes = 64 * 1024;
// Enough of the start to tell gzip from plain XML by.
const size_t kStartBytes = 16;

class GuideBytes : public platform::ByteSource {
 public:
  GuideBytes(std::unique_ptr<platform::ByteSource> raw, uint64_t limit, bool* too_large)
      : raw_(std::move(raw)), limit_(limit), too_large_(too_large) {
    memset(&stream_, 0, sizeof stream_);
  }
  ~GuideBytes() override {
    if (inflating_) inflateEnd(&stream_);
  }

  long Read(char* buffer, size_t capacity) override {
    if (failed_) return -1;
    long n = started_ ? Next(buffer, capacity) : Start(buffer, capacity);
    if (n < 0) {
      failed_ = true;
      return -1;
    }
    delivered_ += static_cast<uint64_t>(n);
    if (delivered_ > limit_) {
      if (too_large_) *too_large_ = true;
      failed_ = true;
      return -1;
    }
    return n;
  }

  int FailedStatus() const override { return raw_->FailedStatus(); }

 private:
  // Fills the input buffer from the raw source: its count, 0 at the end.
  long Fill() {
    long n = raw_->Read(input_.get(), kInputBytes);
    if (n > 0) {
      stream_.next_in = reinterpret_cast<Bytef*>(input_.get());
      stream_.avail_in = static_cast<uInt>(n);
    }
    return n;
  }

  long Start(char* buffer, size_t capacity) {
    started_ = true;
    // The first two bytes tell gzip from plain XML. Plain XML is read
    // straight into the reader's buffers after them; only gzip needs the
    // input buffer (a small guide is not made to fill 64 KiB).
    size_t have = 0;
    while (have < 2) {
      long n = raw_->Read(start_ + have, kStartBytes - have);
      if (n < 0) return -1;
      if (n == 0) break;
      have += static_cast<size_t>(n);
    }
    stream_.next_in = reinterpret_cast<Bytef*>(start_);
    stream_.avail_in = static_cast<uInt>(have);
    if (have >= 2 && static_cast<unsigned char>(start_[0]) == 0x1F &&
        static_cast<unsigned char>(start_[1]) == 0x8B) {
      input_.reset(new char[kInputBytes]);
      memcpy(input_.get(), start_, have);
      stream_.next_in = reinterpret_cast<Bytef*>(input_.get());
      if (inflateInit2(&stream_, 16 + MAX_WBITS) != Z_OK) return -1;
      inflating_ = true;
    }
    return Next(buffer, capacity);
  }

  long Next(char* buffer, size_t capacity) {
    if (!inflating_) {
      if (stream_.avail_in > 0) {
        size_t n = stream_.avail_in < capacity ? stream_.avail_in : capacity;
        memcpy(buffer, stream_.next_in, n);
        stream_.next_in += n;
        stream_.avail_in -= static_cast<uInt>(n);
        return static_cast<long>(n);
      }
      return raw_->Read(buffer, capacity);
    }
    if (capacity > (1u << 30)) capacity = 1u << 30;
    for (;;) {
      if (member_ended_) {
        // Another gzip member may follow (concatenated files), or zero
        // bytes of padding up to the end.
        for (;;) {
          while (stream_.avail_in > 0 && *stream_.next_in == 0) {
            ++stream_.next_in;
            --stream_.avail_in;
          }
          if (stream_.avail_in > 0) break;
          long n = Fill();
          if (n <= 0) return n;
        }
        if (inflateReset(&stream_) != Z_OK) return -1;
        member_ended_ = false;
      }
      if (stream_.avail_in == 0) {
        long n = Fill();
        if (n < 0) return -1;
        if (n == 0) return -1;  // the gzip data is cut short
      }
      stream_.next_out = reinterpret_cast<Bytef*>(buffer);
      stream_.avail_out = static_cast<uInt>(capacity);
      int status = inflate(&stream_, Z_NO_FLUSH);
      size_t produced = capacity - stream_.avail_out;
      if (status == Z_STREAM_END) member_ended_ = true;
      else if (status != Z_OK && status != Z_BUF_ERROR) return -1;
      if (produced > 0) return static_cast<long>(produced);
    }
  }

  std::unique_ptr<platform::ByteSource> raw_;
  uint64_t limit_;
  bool* too_large_;
  uint64_t delivered_ = 0;
  bool started_ = false;
  bool inflating_ = false;
  bool member_ended_ = false;
  bool failed_ = false;
  z_stream stream_;
  char start_[kStartBytes];
  std::unique_ptr<char[]> input_;  // gzip's input, once the start shows it
};

}  // namespace

std::unique_ptr<platform::ByteSource> OpenGuideBytes(std::unique_ptr<platform::ByteSource> raw,
                                                     uint64_t limit, bool* too_large) {
  if (!raw) return nullptr;
  return std::unique_ptr<platform::ByteSource>(new GuideBytes(std::move(raw), limit, too_large));
}

}  // namespace ruutix
