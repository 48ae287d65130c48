/*
 * Keeps a local copy of a downloaded guide beside a small info file with its save time and
 * validators. Record wraps the download so that the bytes its reader takes also go to a ".part"
 * file; destroying that wrapper closes the file and settles whether the recording is whole. Only
 * then can Keep move it into place and write the info, which Info later reads back. The wrapper
 * and the GuideCopy share the part_ state, so the wrapper has to be destroyed first.
 */
#include "ruutix/xmltv/guide_copy.h"

#include <inttypes.h>
#include <stdlib.h>
#include <string.h>

#include <utility>

#include "platform/cache_files.h"
#include "platform/file_source.h"
#include "platform/open_file.h"

namespace ruutix {

class RecordingSource : public platform::ByteSource {
 public:
  RecordingSource(std::unique_ptr<platform::ByteSource> raw, GuideCopy* copy)
      : raw_(std::move(raw)), copy_(copy) {}
  ~RecordingSource() override {
    // The recording ends with its source: closed, whole or not.
    if (fclose(copy_->part_) != 0) write_failed_ = true;
    copy_->part_ = nullptr;
    // Whole means that a read returned 0 and no write or close failed. A reader that stops before
    // seeing the end leaves a recording that Keep refuses.
    copy_->part_whole_ = ended_ && !write_failed_;
  }

  long Read(char* buffer, size_t capacity) override {
    long n = raw_->Read(buffer, capacity);
    // A failed write ends the recording but not the download: the reader still gets its bytes, and
    // nothing more is written.
    if (n > 0 && !write_failed_ &&
        fwrite(buffer, 1, static_cast<size_t>(n), copy_->part_) != static_cast<size_t>(n))
      write_failed_ = true;
    if (n == 0) ended_ = true;
    return n;
  }
  int FailedStatus() const override { return raw_->FailedStatus(); }

 private:
  std::unique_ptr<platform::ByteSource> raw_;
  GuideCopy* copy_;
  bool ended_ = false;
  bool write_failed_ = false;
};

namespace {

// "name value" lines; the value of `name`, "" when absent.
std::string LineValue(const std::string& text, const char* name) {
  // The space belongs to the key, so "saved" doesn't match a line that begins "saved-at".
  // Comparing only at line starts keeps a name inside another line's value from matching.
  const std::string key = std::string(name) + " ";
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (text.compare(at, key.size(), key) == 0)
      return text.substr(at + key.size(), end - at - key.size());
    at = end + 1;
  }
  return std::string();
}

}  // namespace

std::string CopyNameOf(const std::string& url) {
  uint64_t hash = 0xcbf29ce484222325u;
  for (unsigned char c : url) {
    hash ^= c;
    hash *= 0x100000001b3u;
  }
  char hex[17];
  // Zero padding gives each name sixteen digits; the seventeenth byte is the terminator.
  snprintf(hex, sizeof hex, "%016" PRIx64, hash);
  return hex;
}

GuideCopy::GuideCopy(const std::string& url, const std::string& folder) {
  // With no folder the paths stay empty, which turns off Open, Info and Record. Otherwise `folder`
  // must end in its separator, as the file name is appended directly.
  if (folder.empty()) return;
  const std::string base = folder + "guide-" + CopyNameOf(url);
  path_ = base + ".copy";
  info_path_ = base + ".info";
  part_path_ = base + ".part";
}

GuideCopy::~GuideCopy() {
  // A recording that was not kept leaves nothing behind.
  if (part_made_ && !part_) platform::RemoveFile(part_path_);
}

CopyInfo GuideCopy::Info() const {
  CopyInfo info;
  if (path_.empty()) return info;
  // The copy is opened just to see that it can be: info without its copy counts as absent.
  std::unique_ptr<platform::ByteSource> copy = Open();
  FILE* file = platform::OpenFile(info_path_.c_str(), "rb");
  if (!copy || !file) {
    if (file) fclose(file);
    return info;
  }
  char buffer[kCopyInfoBytes];
  size_t length = fread(buffer, 1, sizeof buffer, file);
  fclose(file);
  const std::string text(buffer, length);
  const std::string saved = LineValue(text, "saved");
  // The largest int64_t has 19 digits, so longer values are refused, as are signs. A 19-digit
  // value beyond the range is clamped by strtoll.
  if (saved.empty() || saved.size() > 19 || saved.find_first_not_of("0123456789") != std::string::npos)
    return info;
  info.present = true;
  info.saved = static_cast<int64_t>(strtoll(saved.c_str(), nullptr, 10));
  const std::string etag = LineValue(text, "etag");
  const std::string modified = LineValue(text, "last-modified");
  if (platform::IsUsableValidator(etag)) info.validators.etag = etag;
  if (platform::IsUsableValidator(modified)) info.validators.last_modified = modified;
  return info;
}

std::unique_ptr<platform::ByteSource> GuideCopy::Open() const {
  if (path_.empty()) return nullptr;
  return platform::OpenFileSource(path_.c_str());
}

std::unique_ptr<platform::ByteSource> GuideCopy::Record(std::unique_ptr<platform::ByteSource> raw) {
  // Starting again gives up an earlier recording that was not kept. Where recording can't start,
  // the caller gets its own source back and the download goes on without a copy.
  part_whole_ = false;
  if (!raw || path_.empty() || part_) return raw;
  std::string folder = path_.substr(0, path_.find_last_of("\\/") + 1);
  if (!platform::MakeFolders(folder)) return raw;
  part_ = platform::OpenFile(part_path_.c_str(), "wb");
  if (!part_) return raw;
  part_made_ = true;
  return std::unique_ptr<platform::ByteSource>(new RecordingSource(std::move(raw), this));
}

bool GuideCopy::Keep(const platform::DownloadValidators& validators, int64_t saved) {
  if (part_ || !part_whole_) return false;
  // One recording can be kept once; a second call returns false.
  part_whole_ = false;
  // The old validators go first: a new copy is never paired with them.
  if (!platform::RemoveFile(info_path_)) return false;
  // From here until the last move the copy has no info, so after a failure in between Open finds
  // the new copy while Info reports none.
  if (!platform::MoveIntoPlace(part_path_, path_)) return false;
  const std::string info_part = info_path_ + ".part";
  FILE* file = platform::OpenFile(info_part.c_str(), "wb");
  if (!file) return false;
  std::string text = "saved " + std::to_string(static_cast<long long>(saved)) + "\n";
  if (platform::IsUsableValidator(validators.etag)) text += "etag " + validators.etag + "\n";
  if (platform::IsUsableValidator(validators.last_modified))
    text += "last-modified " + validators.last_modified + "\n";
  const bool written = fwrite(text.data(), 1, text.size(), file) == text.size();
  if (fclose(file) != 0 || !written) {
    platform::RemoveFile(info_part);
    return false;
  }
  return platform::MoveIntoPlace(info_part, info_path_);
}

}  // namespace ruutix
