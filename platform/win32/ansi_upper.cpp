/*
 * Upper-cases text in place through Windows, by length, needing no terminating zero.
 */
#include <windows.h>

#include "platform/ansi_upper.h"

namespace platform {

void AnsiUpperInPlace(char* text, size_t length) {
  if (length > 0) CharUpperBuffA(text, static_cast<DWORD>(length));
}

}  // namespace platform
