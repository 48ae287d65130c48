// http_fetch [--timeout-ms N] OUT_DIR URL...
// Fetches each URL with HttpClient::Request, one exchange each, in order,
// and prints one line per URL:
//   INDEX ok LENGTH MILLISECONDS        the body is written to OUT_DIR/INDEX.body
//   INDEX fail TEXT KEPT MILLISECONDS   TEXT is what was thrown, KEPT says
//                                       whether the caller's text stayed as it was
// The integration tests drive the client with it, natively and under Wine.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <string>

#include "ruutix/http/http_client.h"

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
  for (int i = first + 1; i < argc; ++i) {
    int index = i - first - 1;
    std::string body = "untouched";
    auto start = std::chrono::steady_clock::now();
    const char* error = nullptr;
    try {
      client.Request(argv[i], &body);
    } catch (const char* thrown) {
      error = thrown;
    }
    long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now() - start).count();
    if (error) {
      printf("%d fail %s %s %lld\n", index,
             error == ruutix::kNetworkError ? "Network_error" : "other",
             body == "untouched" ? "kept" : "changed", ms);
    } else {
      std::string name = out_dir + "/" + std::to_string(index) + ".body";
      FILE* f = fopen(name.c_str(), "wb");
      if (!f || fwrite(body.data(), 1, body.size(), f) != body.size()) {
        fprintf(stderr, "cannot write %s\n", name.c_str());
        return 3;
      }
      fclose(f);
      printf("%d ok %zu %lld\n", index, body.size(), ms);
    }
    fflush(stdout);
  }
  return 0;
}
