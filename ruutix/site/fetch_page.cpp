#include "ruutix/site/fetch_page.h"

#include <string.h>

#include "ruutix/http/http_client.h"
#include "ruutix/site/page_marks.h"
#include "ruutix/text/bounded_text.h"

namespace ruutix {

const char kNetworkError[] = "Network error";

namespace {

const int kTries = 3;

// Each zero byte of [text, text + length) becomes a blank, so that the
// zero-terminated text is the whole body.
void BlankZeroBytes(char* text, size_t length) {
  char* end = text + length;
  for (char* at = text; (at = static_cast<char*>(memchr(at, '\0', static_cast<size_t>(end - at))));)
    *at++ = ' ';
}

}  // namespace

FetchResult FetchWithHttpClient(void* context, const char* url, char* buffer, size_t capacity,
                                size_t* length) {
  HttpClient client(context ? *static_cast<const HttpClientOptions*>(context)
                            : HttpClientOptions());
  bool end_given = false;
  switch (client.ExchangeInto(url, buffer, capacity, length, &end_given)) {
    case ReplyResult::kWhole:
      return end_given ? FetchResult::kPage : FetchResult::kPageToClose;
    case ReplyResult::kTooLong:
      return FetchResult::kTooLong;
    case ReplyResult::kFailed:
      break;
  }
  return FetchResult::kFailed;
}

bool FetchPage(const PageFetcher& fetcher, const char* url, char* buffer, size_t capacity) {
  const size_t kErrorLength = strlen(kNetworkError);
  for (int attempt = 0; attempt < kTries; ++attempt) {
    size_t length = 0;
    // Room is kept for the terminating zero.
    FetchResult result = fetcher.fetch(fetcher.context, url, buffer, capacity - 1, &length);
    if (result == FetchResult::kFailed) continue;
    // A page too long for the buffer is no whole page; fetching it again
    // would give the same.
    if (result == FetchResult::kTooLong || length > capacity - 1) break;
    buffer[length] = '\0';
    BlankZeroBytes(buffer, length);
    // A page that lost its end on the way fails the try, as a body short of
    // its Content-Length does.
    if (IsCutShort(buffer, length, result != FetchResult::kPageToClose)) continue;
    return length != kErrorLength || memcmp(buffer, kNetworkError, kErrorLength) != 0;
  }
  CopyText(buffer, capacity, kNetworkError);
  return false;
}

}  // namespace ruutix
