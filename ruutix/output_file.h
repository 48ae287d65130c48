// File output of the formatted listing: the text goes to the output file
// only when it differs from what was last written there.
#ifndef RUUTIX_OUTPUT_FILE_H
#define RUUTIX_OUTPUT_FILE_H

#include <stddef.h>

namespace ruutix {

// Writes `text` (with every "%b" as a line break) to g_output_path unless it
// equals LastWritten, and replaces `text` (a buffer of `capacity` bytes)
// with what the call answers:
//   unchanged since the last write   ""
//   written                          "Tiedosto <path> kirjoitettu klo. HH:MM"
//   not written (any failure)        "Tiedostovirhe: <path>"
// LastWritten takes the text only after a complete write, so after a
// failure the next pass tries again. Uses CellText as its work area.
// Preconditions: state loaded.
void WriteListingFile(char* text, size_t capacity);

}  // namespace ruutix

#endif
