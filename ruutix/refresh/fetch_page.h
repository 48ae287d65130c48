// FetchPage: one listing page through a page fetcher, three tries in a row.
#pragma once

#include <stddef.h>

#include <string>

namespace ruutix {

// One try at a listing page: on success `body` receives the page; on
// failure the function throws (HttpClient::Request's contract).
using PageFetcher = void (*)(const char* url, std::string* body);

// The shipped fetcher: one exchange through the HTTP client.
void FetchWithHttpClient(const char* url, std::string* body);

// Asks `fetcher` for `url` up to three times, at once and without a pause,
// and copies the body of the first good answer into `buffer`, each zero
// byte as a blank. A page cut short (IsCutShort) is a failed try. After
// three failed tries, or when the body is longer
// than capacity - 1 characters, `buffer` holds "Network error" and the
// result is false; false too when the page's own text is "Network error".
bool FetchPage(PageFetcher fetcher, const char* url, char* buffer, size_t capacity);

}  // namespace ruutix
