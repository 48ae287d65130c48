#include "ruutix/format/output_file.h"

#include <stdio.h>
#include <string.h>

#include "platform/registry.h"
#include "platform/text_file.h"
#include "ruutix/text/bounded_text.h"
#include "ruutix/text/replace_all.h"

namespace ruutix {

namespace {
const char kHostKey[] = "Software\\Serious Samurize\\General";
const char kHostFolderValue[] = "DirPath";
// The host's folder is read with room for at most 199 characters.
const size_t kDirPathBytes = 200;
const char kFallbackOutputPath[] = "C:\\Ruutix.tmp";
}  // namespace

void ReadOutputPathSetting(char* out, size_t capacity) {
  char folder[kDirPathBytes];
  if (platform::ReadUserRegistryString(kHostKey, kHostFolderValue, folder, sizeof folder))
    snprintf(out, capacity, "%s\\plugins\\Ruutix.tmp", folder);
  else
    CopyText(out, capacity, kFallbackOutputPath);
}

OutputFile::OutputFile(const char* path) { CopyText(path_, sizeof path_, path); }

void OutputFile::Write(char* text, size_t capacity, const platform::LocalDateTime& now,
                       char* scratch, size_t scratch_capacity) {
  if (strcmp(text, last_written_) == 0) {
    text[0] = '\0';
    return;
  }
  // The host's line-break mark as a real line feed (text mode stores it as
  // CR LF on Windows).
  CopyText(file_text_, kFileTextBytes, text);
  ReplaceAll(file_text_, kFileTextBytes, "%b", "\n", scratch, scratch_capacity);

  if (platform::WriteTextFile(path_, file_text_, strlen(file_text_))) {
    CopyText(last_written_, kFileTextBytes, text);
    snprintf(text, capacity, "Tiedosto %s kirjoitettu klo. %02d:%02d", path_, now.hour,
             now.minute);
  } else {
    snprintf(text, capacity, "Tiedostovirhe: %s", path_);
  }
}

}  // namespace ruutix
