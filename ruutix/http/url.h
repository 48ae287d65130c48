// Splitting a URL into scheme, host, path and port, as the HTTP client
// reads it.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace ruutix {

// Splits `url`. Preconditions: every size is at least 1; each part is cut
// to its buffer. Scheme and host come upper-cased; the path keeps its case;
// the port is 80 unless the host part names one (at most 99999 is kept).
void ParseUrl(const char* url, char* scheme, size_t scheme_size, char* host, size_t host_size,
              char* path, size_t path_size, int32_t* port);

// ASCII letters and digits, '-', '.' and ':'.
bool IsHostChar(char c);

}  // namespace ruutix
