// http_fetch [--timeout-ms N] OUT_DIR URL...
// Fetches each URL as the plug-in fetches a listing page, one exchange
// each, in order (HttpClient::ExchangeInto into a buffer of the page's
// capacity), and prints one line per URL:
//   INDEX ok LENGTH MILLISECONDS     the body is written to OUT_DIR/INDEX.body
//   INDEX fail WHY MILLISECONDS      WHY is "failed" or "too_long"
// The integration tests drive the client with it, natively and under Wine.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <string>
#include <vector>

#include "ruutix/http/http_client.h"
#include "ruutix/site/site_refresh.h"

int main(int argc, char** argv) {
  int first = 1;
  ruutix::HttpClientOptions options;
  if (argc > 2 && strcmp(argv[1], "--timeout-ms") == 0) {
    if (atoi(argv[2]) > 0) options.timeout_ms = atoi(argv[2]);
    first = 3;
  }
  if (argc - first < 1) {
    fprintf(stderr, "usage: http_fetch [--timeout-ms N] OUT_DIR URL...\n");
    return 2;
  }
  const std::string out_dir = argv[first];
  ruutix::HttpClient client(options);
  // As FetchPage asks: the page buffer less its terminating zero.
  std::vector<char> buffer(ruutix::kPageBufferBytes - 1);
  for (int i = first + 1; i < argc; ++i) {
    int index = i - first - 1;
    auto start = std::chrono::steady_clock::now();
    size_t length = 0;
    ruutix::ReplyResult result = client.ExchangeInto(argv[i], buffer.data(), buffer.size(), &length);
    long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now() - start).count();
    if (result != ruutix::ReplyResult::kWhole) {
      printf("%d fail %s %lld\n", index,
             result == ruutix::ReplyResult::kTooLong ? "too_long" : "failed", ms);
    } else {
      std::string name = out_dir + "/" + std::to_string(index) + ".body";
      FILE* f = fopen(name.c_str(), "wb");
      if (!f || fwrite(buffer.data(), 1, length, f) != length) {
        fprintf(stderr, "cannot write %s\n", name.c_str());
        return 3;
      }
      fclose(f);
      printf("%d ok %zu %lld\n", index, length, ms);
    }
    fflush(stdout);
  }
  return 0;
}
