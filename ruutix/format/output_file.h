// The output file: where the formatted listing goes when file output is
// on, and the text last written there. The text goes to the file only when
// it differs from what was last written.
#pragma once

#include <stddef.h>

#include "platform/clock.h"

namespace ruutix {

const size_t kOutputPathBytes = 260;
// The whole listing text, so an unchanged listing of any length compares
// equal.
const size_t kFileTextBytes = 307200;

// The output path from the host's "DirPath" registry value (at most 199
// characters): "<DirPath>\plugins\Ruutix.tmp", cut to capacity - 1; without
// the value, "C:\Ruutix.tmp".
void ReadOutputPathSetting(char* out, size_t capacity);

// Large: make it with new, or as a member of something made with new.
class OutputFile {
 public:
  // `path` is cut to kOutputPathBytes - 1 characters.
  explicit OutputFile(const char* path);

  // Writes `text` (with every "%b" as a line break) to the file unless it
  // equals the text last written, and replaces `text` (a buffer of
  // `capacity` bytes) with what the call answers:
  //   unchanged since the last write   ""
  //   written                          "Tiedosto <path> kirjoitettu klo. HH:MM"
  //   not written (any failure)        "Tiedostovirhe: <path>"
  // with `now`'s time. The text counts as written only after a complete
  // write, so after a failure the next pass tries again. `scratch` is
  // ReplaceAll's work area (at least kFileTextBytes for a text of any
  // length).
  void Write(char* text, size_t capacity, const platform::LocalDateTime& now, char* scratch,
             size_t scratch_capacity);

  const char* path() const { return path_; }
  const char* last_written() const { return last_written_; }

 private:
  char path_[kOutputPathBytes];
  char last_written_[kFileTextBytes] = "";
  char file_text_[kFileTextBytes];  // the file's copy, with real line breaks
};

}  // namespace ruutix
