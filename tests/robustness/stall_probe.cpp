// RunMeInBackground's two stages with the shipped HTTP client, its socket
// waits cut to a short test time-out, against the site the registry names:
//   stall_probe TIMEOUT_MS LAYOUT "YYYY-MM-DD HH:MM:SS"
// The listing's local clock stands at the given time (the site's).
// One call at start; then, for every line read from stdin, one more call
// with the refresh and the formatting pass both due. After each call it
// prints "minutes N", "ms M" (how long the call took) and the shown text.
#include <stdio.h>
#include <stdlib.h>

#include <chrono>

#include "ruutix/http/http_client.h"
#include "ruutix/refresh/site_host.h"
#include "tests/support/ruutix_listing.h"

namespace {

platform::LocalDateTime g_local_time;
platform::LocalDateTime FixedLocal() { return g_local_time; }

void CallAndPrint(test_support::RuutixListing* listing, const char* layout) {
  listing->refresh_gate.MakeDue();
  listing->format.ForgetLastMinute();
  auto start = std::chrono::steady_clock::now();
  const char* shown = listing->Run("3", "e", "e", "", layout);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  printf("minutes %d\nms %lld\n%s\n", static_cast<int>(listing->refresh_gate.interval_minutes()),
         static_cast<long long>(ms.count()), shown);
  fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  platform::LocalDateTime& t = g_local_time;
  if (argc != 4 || sscanf(argv[3], "%d-%d-%d %d:%d:%d", &t.year, &t.month, &t.day, &t.hour,
                          &t.minute, &t.second) != 6) {
    fprintf(stderr, "usage: stall_probe TIMEOUT_MS LAYOUT \"YYYY-MM-DD HH:MM:SS\"\n");
    return 2;
  }
  ruutix::HttpClient::OverrideTimeoutForTests(atoi(argv[1]));
  // The site as the plug-in reads it at load.
  char site_host[ruutix::kSiteHostBytes];
  ruutix::ReadSiteHostSetting(site_host, sizeof site_host);
  auto listing = test_support::MakeListing(site_host);
  listing->local_clock = &FixedLocal;
  CallAndPrint(listing.get(), argv[2]);
  char line[64];
  while (fgets(line, sizeof line, stdin)) CallAndPrint(listing.get(), argv[2]);
  return 0;
}
