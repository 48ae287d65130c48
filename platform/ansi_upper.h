// Upper-casing of Windows-1252 text by the system's locale rules.
#ifndef PLATFORM_ANSI_UPPER_H
#define PLATFORM_ANSI_UPPER_H

#include <stddef.h>

namespace platform {

// Upper-cases `length` bytes of `text` in place (CharUpperBuffA on Windows;
// on POSIX a Windows-1252 table: a-z, E0-FE except F7 to C0-DE, FF to 9F,
// and 9A, 9C, 9E to 8A, 8C, 8E).
void AnsiUpperInPlace(char* text, size_t length);

}  // namespace platform

#endif
