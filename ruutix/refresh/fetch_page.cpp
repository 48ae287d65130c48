#include "ruutix/refresh/fetch_page.h"

#include <string.h>

#include "ruutix/http/http_client.h"
#include "ruutix/refresh/page_marks.h"
#include "ruutix/text/bounded_text.h"

namespace ruutix {

namespace {
const int kTries = 3;
}  // namespace

void FetchWithHttpClient(const char* url, std::string* body) {
  HttpClient client;
  client.Request(url, body);
}

bool FetchPage(PageFetcher fetcher, const char* url, char* buffer, size_t capacity) {
  std::string body;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    try {
      fetcher(url, &body);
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
    // A page that lost its end on the way fails the try, as a body short of
    // its Content-Length does.
    if (IsCutShort(buffer, length)) continue;
    return strcmp(buffer, kNetworkError) != 0;
  }
  CopyText(buffer, capacity, kNetworkError);
  return false;
}

}  // namespace ruutix
