// The last good guide of one URL source, kept in the user's cache folder:
// the bytes as they came (compressed if they came so), and beside them a
// small file with the reply's validators and when the copy was saved. The
// names come from a hash of the URL, so no part of it becomes a path.
//
// A download is recorded as it streams by, into a temporary file (no guide
// in memory); Keep puts it in place only after the read succeeded, so a cut
// transfer never replaces a good copy. A folder that cannot be written
// loses the copy only: the bytes still pass through.
#pragma once

#include <stdint.h>
#include <stdio.h>

#include <memory>
#include <string>

#include "platform/byte_source.h"
#include "platform/guide_download.h"

namespace ruutix {

// The validators file is read up to this size (three short lines).
const size_t kCopyInfoBytes = 1024;

struct CopyInfo {
  bool present = false;  // a copy and its validators file are on disk
  int64_t saved = 0;     // UTC seconds of its saving
  platform::DownloadValidators validators;  // only usable values
};

class GuideCopy {
 public:
  // `folder`: the cache folder with its separator ("": no copy is kept).
  GuideCopy(const std::string& url, const std::string& folder);
  ~GuideCopy();

  // The copy's path ("" without a folder).
  const std::string& path() const { return path_; }
  CopyInfo Info() const;
  // The copy as a file source; null when there is none.
  std::unique_ptr<platform::ByteSource> Open() const;

  // `raw` with every byte read from it written to the temporary file too.
  // One recording at a time; the result must be gone before Keep.
  std::unique_ptr<platform::ByteSource> Record(std::unique_ptr<platform::ByteSource> raw);
  // After a read that succeeded: the recording, if it reached the end of
  // its source and was written whole, becomes the copy with `validators`.
  bool Keep(const platform::DownloadValidators& validators, int64_t saved);

 private:
  friend class RecordingSource;
  std::string path_, info_path_, part_path_;
  FILE* part_ = nullptr;      // the open temporary file while recording
  bool part_made_ = false;    // this copy made the temporary file
  bool part_whole_ = false;   // the recording's source ended and all was written
};

// The file name's hash: 64-bit FNV-1a of the URL's bytes, as 16 hex digits.
std::string CopyNameOf(const std::string& url);

}  // namespace ruutix
