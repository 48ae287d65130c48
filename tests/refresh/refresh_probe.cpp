// Runs one refresh with the shipped HTTP client against the site named by
// the registry ("Software\Ruutix" "SiteHost") and prints what it left:
//   refresh_probe ROW_COUNT FILE_OUTPUT LINKS ROW_TEMPLATE LAYOUT
// Output lines: "client placeholder" when the build has no HTTP client yet;
// "minutes N"; then "record P HEX" for every selected position P, the
// record's bytes in hexadecimal (so no text-mode line ends get in).
#include <stdio.h>

#include "ruutix/http_client.h"
#include "ruutix/refresh.h"
#include "ruutix/state.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    fprintf(stderr, "usage: refresh_probe COUNT FILE LINKS TEMPLATE LAYOUT\n");
    return 2;
  }
  if (!ruutix::HttpClient::IsHostChar('A')) {
    printf("client placeholder\n");
    return 0;
  }
  if (!ruutix::LoadState()) return 3;
  ruutix::RefreshIfDue(argv[1], argv[2], argv[3], argv[4], argv[5]);
  printf("minutes %d\nsite %s\n", static_cast<int>(ruutix::g_refresh_minutes),
         ruutix::g_site_host);
  for (int p = 1; p <= ruutix::kLastPosition; ++p) {
    if (ruutix::g_buffers.Selected[p] != '1') continue;
    printf("record %d ", p);
    for (unsigned char c : ruutix::g_slots.Record[p]) printf("%02x", c);
    printf("\n");
  }
  ruutix::UnloadState();
  return 0;
}
