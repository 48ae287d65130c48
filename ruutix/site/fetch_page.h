// FetchPage: one listing page through a page fetcher, three tries in a row.
#pragma once

#include <stddef.h>

namespace ruutix {

// What a page's buffer holds when no page came.
extern const char kNetworkError[];

enum class FetchResult { kPage, kPageToClose, kFailed, kTooLong };

// One try at a listing page, its body received into `buffer`: kPage with
// *length its bytes (at most `capacity`), kPageToClose the same for a body
// whose end only the peer's close told (no Content-Length, no chunks),
// kTooLong when it has more than `capacity`, kFailed when the try failed.
// `context` is the fetcher's own, as PageFetcher holds it.
using PageFetchFn = FetchResult (*)(void* context, const char* url, char* buffer,
                                    size_t capacity, size_t* length);

struct PageFetcher {
  PageFetchFn fetch;
  void* context;
};

// The shipped fetch: one exchange through the HTTP client, the body
// received straight into the buffer. `context` is null (the client's
// defaults) or a const HttpClientOptions*.
FetchResult FetchWithHttpClient(void* context, const char* url, char* buffer, size_t capacity,
                                size_t* length);

// Asks `fetcher` for `url` up to three times, at once and without a pause,
// and leaves the body of the first good answer in `buffer` as a
// zero-terminated text, each zero byte in it a blank. A page cut short
// (IsCutShort, told whether the reply gave the body's end) is a failed try. After three failed tries, or when the body
// is longer than capacity - 1 characters, `buffer` holds "Network error"
// and the result is false; false too when the page's own text is
// "Network error". Preconditions: capacity > sizeof "Network error".
bool FetchPage(const PageFetcher& fetcher, const char* url, char* buffer, size_t capacity);

}  // namespace ruutix
