// The refresh stage of RunMeInBackground: when the refresh interval has run
// out, reads the call's parameters into the listing settings, fetches the
// listing pages of the selected channels and rebuilds their records.
#ifndef RUUTIX_REFRESH_H
#define RUUTIX_REFRESH_H

#include <string>

namespace ruutix {

// Runs the stage when it is due. Arguments are never null.
void RefreshIfDue(const char* row_count, const char* file_output, const char* links,
                  const char* row_template, const char* layout);

// One try at a listing page: on success `body` receives the page, on failure
// the function throws (HttpClient::Request's contract).
using PageFetcher = void (*)(const char* url, std::string* body);

// Replaces the HTTP client for tests and fuzzers; null restores the client.
// The shipped library never calls it.
void SetPageFetcherForTesting(PageFetcher fetcher);

}  // namespace ruutix

#endif
