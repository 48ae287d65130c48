// Runs the listing as the plug-in makes it at load (the registry's settings:
// the site "SiteHost", or the guide "XmltvSource"), with the shipped HTTP
// client:
//   listing_probe [--clock FILE] [--timeout MS] [--loopback-hosts] MODE
//                 ROW_COUNT FILE_OUTPUT LINKS ROW_TEMPLATE LAYOUT
// One call at start, then one more for every line read from stdin, each
// with the refresh interval treated as run out. MODE says what a call is
// and what is printed after it:
//   records  the refresh alone: "minutes N", then "record P HEX" for every
//            selected position P (the record's bytes in hexadecimal, so no
//            text-mode line ends get in), then "end";
//   shown    RunMeInBackground with the formatting pass due too: "minutes N",
//            "ms M" (how long the call took), then the shown text.
// --clock: the listing's local date and time are read from FILE at every
// reading (tests/support/clock_file.h), so a site of fixed date is listed on
// its own clock. --timeout: the client's socket budget cut to MS.
// --loopback-hosts: every host name resolves to 127.0.0.1.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>

#include "ruutix/http/http_client.h"
#include "tests/support/clock_file.h"
#include "tests/support/ruutix_listing.h"

namespace {

const char* g_clock_file = nullptr;

platform::LocalDateTime ClockFileNow(void*) {
  platform::LocalDateTime t;
  if (test_support::ReadClockFile(g_clock_file, &t)) return t;
  return platform::SystemLocalNow();
}

// 127.0.0.1 in network byte order, whatever the host name.
uint32_t Loopback(const char*) {
  const unsigned char bytes[4] = {127, 0, 0, 1};
  uint32_t address;
  memcpy(&address, bytes, sizeof address);
  return address;
}

void PrintRecords(const test_support::RuutixListing& listing) {
  for (int p = 1; p <= ruutix::kLastPosition; ++p) {
    if (!listing.settings.channels.selected[p]) continue;
    printf("record %d ", p);
    for (unsigned char c : listing.records.record[p]) printf("%02x", c);
    printf("\n");
  }
  printf("end\n");
}

// argv: MODE COUNT FILE LINKS TEMPLATE LAYOUT.
void CallAndPrint(test_support::RuutixListing* listing, char** argv) {
  bool records = strcmp(argv[0], "records") == 0;
  listing->refresh_gate.MakeDue();
  listing->format.ForgetLastMinute();
  auto start = std::chrono::steady_clock::now();
  const char* shown = "";
  if (records) {
    listing->RefreshIfDue(argv[1], argv[2], argv[3], argv[4], argv[5]);
  } else {
    shown = listing->Run(argv[1], argv[2], argv[3], argv[4], argv[5]);
  }
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  printf("minutes %d\n", static_cast<int>(listing->refresh_gate.interval_minutes()));
  if (records) {
    PrintRecords(*listing);
  } else {
    printf("ms %lld\n%s\n", static_cast<long long>(ms.count()), shown);
  }
  fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  int timeout_ms = 0;
  bool loopback = false;
  int i = 1;
  for (; i < argc && strncmp(argv[i], "--", 2) == 0; ++i) {
    if (strcmp(argv[i], "--loopback-hosts") == 0) {
      loopback = true;
    } else if (strcmp(argv[i], "--clock") == 0 && i + 1 < argc) {
      g_clock_file = argv[++i];
    } else if (strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) {
      timeout_ms = atoi(argv[++i]);
    } else {
      break;
    }
  }
  char** rest = argv + i;
  if (argc - i != 6 || (strcmp(rest[0], "records") != 0 && strcmp(rest[0], "shown") != 0)) {
    fprintf(stderr,
            "usage: listing_probe [--clock FILE] [--timeout MS] [--loopback-hosts] "
            "records|shown COUNT FILE LINKS TEMPLATE LAYOUT\n");
    return 2;
  }
  // The listing as the plug-in makes it at load.
  auto listing = test_support::MakeListingFromRegistry();
  if (!listing) return 1;
  ruutix::HttpClientOptions options;
  if (timeout_ms > 0) options.timeout_ms = timeout_ms;
  if (loopback) options.resolver = &Loopback;
  listing->fetcher = {&ruutix::FetchWithHttpClient, &options};
  if (g_clock_file) listing->clock.local_now = &ClockFileNow;
  CallAndPrint(listing.get(), rest);
  char line[64];
  while (fgets(line, sizeof line, stdin)) CallAndPrint(listing.get(), rest);
  return 0;
}
