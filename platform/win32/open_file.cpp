/*
 * Opens the path as given through fopen; the caller closes the file.
 */
#include "platform/open_file.h"

namespace platform {

FILE* OpenFile(const char* path, const char* mode) { return fopen(path, mode); }

}  // namespace platform
