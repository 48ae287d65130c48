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

#include "ruutix/http_client.h"
#include "ruutix/refresh.h"
#include "ruutix/state.h"

namespace {

// 127.0.0.1 in network byte order, whatever the host name.
uint32_t Loopback(const char*) {
  const unsigned char bytes[4] = {127, 0, 0, 1};
  uint32_t address;
  memcpy(&address, bytes, sizeof address);
  return address;
}

void RefreshAndPrint(char** argv) {
  ruutix::g_last_fetch = 0;
  ruutix::RefreshIfDue(argv[1], argv[2], argv[3], argv[4], argv[5]);
  printf("minutes %d\n", static_cast<int>(ruutix::g_refresh_minutes));
  for (int p = 1; p <= ruutix::kLastPosition; ++p) {
    if (ruutix::g_buffers.Selected[p] != '1') continue;
    printf("record %d ", p);
    for (unsigned char c : ruutix::g_slots.Record[p]) printf("%02x", c);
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
  if (!ruutix::HttpClient::IsHostChar('A')) {
    printf("client placeholder\n");
    return 0;
  }
  if (getenv("PROBE_LOOPBACK_HOSTS")) ruutix::HttpClient::OverrideResolverForTests(&Loopback);
  if (!ruutix::LoadState()) return 3;
  RefreshAndPrint(argv);
  char line[64];
  while (fgets(line, sizeof line, stdin)) RefreshAndPrint(argv);
  ruutix::UnloadState();
  return 0;
}
