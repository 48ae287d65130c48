// Runs refreshes with the shipped HTTP client against the site named by the
// registry ("Software\Ruutix" "SiteHost") and prints what each left:
//   refresh_probe ROW_COUNT FILE_OUTPUT LINKS ROW_TEMPLATE LAYOUT
// One refresh at start, then one more for every line read from stdin (the
// interval is treated as run out). After each: "minutes N", then
// "record P HEX" for every selected position P (the record's bytes in
// hexadecimal, so no text-mode line ends get in), then "end".
// Prints only "client placeholder" when the build has no HTTP client yet.
// With PROBE_LOOPBACK_HOSTS set, every host name resolves to 127.0.0.1.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "ruutix/http/http_client.h"
#include "ruutix/http/url.h"
#include "ruutix/refresh/site_host.h"
#include "tests/support/ruutix_listing.h"

namespace {

// 127.0.0.1 in network byte order, whatever the host name.
uint32_t Loopback(const char*) {
  const unsigned char bytes[4] = {127, 0, 0, 1};
  uint32_t address;
  memcpy(&address, bytes, sizeof address);
  return address;
}

void RefreshAndPrint(test_support::RuutixListing* listing, char** argv) {
  listing->refresh_gate.MakeDue();
  listing->RefreshIfDue(argv[1], argv[2], argv[3], argv[4], argv[5]);
  printf("minutes %d\n", static_cast<int>(listing->refresh_gate.interval_minutes()));
  for (int p = 1; p <= ruutix::kLastPosition; ++p) {
    if (!listing->settings.channels.selected[p]) continue;
    printf("record %d ", p);
    for (unsigned char c : listing->records.record[p]) printf("%02x", c);
    printf("\n");
  }
  printf("end\n");
  fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    fprintf(stderr, "usage: refresh_probe COUNT FILE LINKS TEMPLATE LAYOUT\n");
    return 2;
  }
  if (!ruutix::IsHostChar('A')) {
    printf("client placeholder\n");
    return 0;
  }
  if (getenv("PROBE_LOOPBACK_HOSTS")) ruutix::HttpClient::OverrideResolverForTests(&Loopback);
  // The site as the plug-in reads it at load.
  char site_host[ruutix::kSiteHostBytes];
  ruutix::ReadSiteHostSetting(site_host, sizeof site_host);
  auto listing = test_support::MakeListing(site_host);
  RefreshAndPrint(listing.get(), argv);
  char line[64];
  while (fgets(line, sizeof line, stdin)) RefreshAndPrint(listing.get(), argv);
  return 0;
}
