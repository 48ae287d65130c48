// FetchPage: one listing page through the HTTP client, three tries in a row.
#ifndef RUUTIX_FETCH_PAGE_H
#define RUUTIX_FETCH_PAGE_H

#include <stddef.h>

namespace ruutix {

// Asks for `url` up to three times, at once and without a pause, and copies
// the body of the first good answer into `buffer` (cut to capacity - 1
// characters). After three failed tries `buffer` holds "Network error".
// Returns false then, and also when the page's own text is "Network error".
bool FetchPage(const char* url, char* buffer, size_t capacity);

}  // namespace ruutix

#endif
