// The library's guide mode at instants a test gives, in one process:
//   guide_instants_probe GUIDE ROW_COUNT LAYOUT TAG...
// reads lines "fresh SECONDS" or "held SECONDS" (UTC seconds) from stdin.
// At each the clock is that instant (local time by the system's zone, TZ)
// and RunMeInBackground runs, the formatting pass always due; "fresh"
// makes the refresh due too, "held" leaves it to the refresh schedule.
// Printed per line: "listing HEX" (the text's bytes), then "progress TAG
// ANSWER" for every TAG.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "platform/local_time.h"
#include "ruutix/xmltv/channel_map.h"
#include "tests/support/ruutix_listing.h"

namespace {

int64_t g_now = 0;

uint64_t ProbeUtc(void*) { return platform::FileTimeOfUnixSeconds(g_now); }

platform::LocalDateTime ProbeLocal(void*) {
  platform::LocalDateTime local{};
  platform::UtcToLocalWallTime(g_now, &local);
  return local;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: guide_instants_probe GUIDE ROW_COUNT LAYOUT TAG...\n");
    return 2;
  }
  auto listing = test_support::MakeListing("127.0.0.1:9");
  listing->clock = {&ProbeUtc, &ProbeLocal, nullptr};
  ruutix::ChannelMap map;
  if (!map.Read(ruutix::kBuiltInChannelMap, ruutix::kBuiltInChannelMapLength)) return 2;
  listing->UseGuide(argv[1], map, true);

  char mode[16];
  long long seconds;
  while (scanf("%15s %lld", mode, &seconds) == 2) {
    g_now = seconds;
    if (strcmp(mode, "fresh") == 0) listing->refresh_gate.MakeDue();
    listing->format.ForgetLastMinute();
    const char* text = listing->Run(argv[2], "e", "e", "", argv[3]);
    printf("listing ");
    for (const char* c = text; *c; ++c) printf("%02x", static_cast<unsigned char>(*c));
    printf("\n");
    for (int i = 4; i < argc; ++i) printf("progress %s %s\n", argv[i], listing->Progress(argv[i]));
    fflush(stdout);
  }
  return 0;
}
