#include "ruutix/fetch_page.h"

#include <string.h>

#include <string>

#include "ruutix/http_client.h"
#include "ruutix/refresh.h"
#include "ruutix/state.h"

namespace ruutix {

namespace {
PageFetcher g_page_fetcher = nullptr;
const int kTries = 3;
}  // namespace

void SetPageFetcherForTesting(PageFetcher fetcher) { g_page_fetcher = fetcher; }

bool FetchPage(const char* url, char* buffer, size_t capacity) {
  // One client for all tries at this page.
  HttpClient client;
  std::string body;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    try {
      if (g_page_fetcher) {
        g_page_fetcher(url, &body);
      } else {
        client.Request(url, &body);
      }
    } catch (...) {
      // The client throws kNetworkError; anything else (no memory for the
      // body) is a failed try as well.
      continue;
    }
    // A page too long for the buffer is no whole page; fetching it again
    // would give the same.
    if (body.size() > capacity - 1) break;
    // The page is a zero-terminated text: a zero byte in it becomes a blank,
    // so the text is the whole body.
    size_t length = body.size();
    memcpy(buffer, body.data(), length);
    buffer[length] = '\0';
    for (size_t i = 0; i < length; ++i)
      if (buffer[i] == '\0') buffer[i] = ' ';
    return strcmp(buffer, kNetworkError) != 0;
  }
  CopyText(buffer, capacity, kNetworkError);
  return false;
}

}  // namespace ruutix
