// FetchPage: one listing page through the HTTP client, three tries in a row.
#ifndef RUUTIX_FETCH_PAGE_H
#define RUUTIX_FETCH_PAGE_H

#include <stddef.h>

namespace ruutix {

// Asks for `url` up to three times, at once and without a pause, and copies
// the body of the first good answer into `buffer`, each zero byte as a
// blank. After three failed tries, or when the body is longer than
// capacity - 1 characters, `buffer` holds "Network error" and the result is
// false; false too when the page's own text is "Network error".
bool FetchPage(const char* url, char* buffer, size_t capacity);

}  // namespace ruutix

#endif
