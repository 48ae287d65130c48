// RunMeInBackground's two stages with the shipped HTTP client, its socket
// waits cut to a short test time-out, against the site the registry names:
//   stall_probe TIMEOUT_MS LAYOUT
// One call at start; then, for every line read from stdin, one more call
// with the refresh and the formatting pass both due. After each call it
// prints "minutes N", "ms M" (how long the call took) and the shown text.
#include <stdio.h>
#include <stdlib.h>

#include <chrono>

#include "ruutix/http_client.h"
#include "ruutix/listing.h"
#include "ruutix/state.h"

namespace {

void CallAndPrint(const char* layout) {
  ruutix::g_last_fetch = 0;
  ruutix::g_buffers.LastMinute[0] = '\0';
  auto start = std::chrono::steady_clock::now();
  const char* shown = ruutix::RunListing("3", "e", "e", "", layout);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  printf("minutes %d\nms %lld\n%s\n", static_cast<int>(ruutix::g_refresh_minutes),
         static_cast<long long>(ms.count()), shown);
  fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: stall_probe TIMEOUT_MS LAYOUT\n");
    return 2;
  }
  ruutix::HttpClient::OverrideTimeoutForTests(atoi(argv[1]));
  if (!ruutix::LoadState()) return 3;
  CallAndPrint(argv[2]);
  char line[64];
  while (fgets(line, sizeof line, stdin)) CallAndPrint(argv[2]);
  ruutix::UnloadState();
  return 0;
}
