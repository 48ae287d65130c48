#include "ruutix/output_file.h"

#include <stdio.h>
#include <string.h>

#include "platform/clock.h"
#include "platform/text_file.h"
#include "ruutix/state.h"
#include "ruutix/text_ops.h"

namespace ruutix {

void WriteListingFile(char* text, size_t capacity) {
  if (strcmp(text, g_buffers.LastWritten) == 0) {
    text[0] = '\0';
    return;
  }
  // The file's copy, with the host's line-break mark as a real line feed
  // (text mode stores it as CR LF on Windows).
  char* file_text = g_buffers.CellText;
  CopyText(file_text, kCellTextBytes, text);
  ReplaceAll(file_text, kCellTextBytes, "%b", "\n");

  if (platform::WriteTextFile(g_output_path, file_text, strlen(file_text))) {
    CopyText(g_buffers.LastWritten, kLastWrittenBytes, text);
    platform::LocalDateTime now = platform::LocalNow();
    snprintf(text, capacity, "Tiedosto %s kirjoitettu klo. %02d:%02d", g_output_path,
             now.hour, now.minute);
  } else {
    snprintf(text, capacity, "Tiedostovirhe: %s", g_output_path);
  }
}

}  // namespace ruutix
