// RunMeInBackground's two stages with the shipped HTTP client, its socket
// waits cut to a short test time-out, against the site the registry names:
//   stall_probe [--clock FILE] TIMEOUT_MS LAYOUT
// With --clock the listing's local date and time are read from FILE at
// every reading (tests/support/clock_file.h), so a site of fixed date is
// listed on its own clock. One call at start; then, for every line read from stdin, one more call
// with the refresh and the formatting pass both due. After each call it
// prints "minutes N", "ms M" (how long the call took) and the shown text.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>

#include "ruutix/http/http_client.h"
#include "ruutix/refresh/site_host.h"
#include "tests/support/clock_file.h"
#include "tests/support/ruutix_listing.h"

namespace {

const char* g_clock_file = nullptr;

platform::LocalDateTime ClockFileNow() {
  platform::LocalDateTime t;
  if (test_support::ReadClockFile(g_clock_file, &t)) return t;
  return platform::SystemLocalNow();
}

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
  if (argc == 5 && strcmp(argv[1], "--clock") == 0) {
    g_clock_file = argv[2];
    argc -= 2;
    argv += 2;
  }
  if (argc != 3) {
    fprintf(stderr, "usage: stall_probe [--clock FILE] TIMEOUT_MS LAYOUT\n");
    return 2;
  }
  ruutix::HttpClient::OverrideTimeoutForTests(atoi(argv[1]));
  // The site as the plug-in reads it at load.
  char site_host[ruutix::kSiteHostBytes];
  ruutix::ReadSiteHostSetting(site_host, sizeof site_host);
  auto listing = test_support::MakeListing(site_host);
  if (g_clock_file) listing->local_clock = &ClockFileNow;
  CallAndPrint(listing.get(), argv[2]);
  char line[64];
  while (fgets(line, sizeof line, stdin)) CallAndPrint(listing.get(), argv[2]);
  return 0;
}
