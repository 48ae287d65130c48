// The clock of Ruutix's test builds, linked where the shipped library links
// plugin_api/system_plugin_clock.cpp: as tests/support/file_clock.cpp, and
// UTC read from the same file, so that the guide mode's instants and the
// refresh schedule follow the test's clock too. The file's line may end in
// the local time's UTC offset ("2026-10-25 03:30:00 +0200"), which tells
// the two passes of a repeated hour apart; without it the local time is
// taken by the zone's rules (in a repeated hour, one of its passes).
#include <stdlib.h>

#include "civil/civil_date.h"
#include "platform/clock.h"
#include "platform/local_time.h"
#include "plugin_api/plugin_clock.h"
#include "ruutix/xmltv/guide_records.h"
#include "ruutix/xmltv/guide_refresh.h"
#include "tests/support/clock_file.h"

namespace {

platform::LocalDateTime FileLocalNow(void*) {
  platform::LocalDateTime t;
  if (test_support::ReadClockFile(getenv("PLUGIN_TEST_CLOCK"), &t)) return t;
  return platform::SystemLocalNow();
}

uint64_t FileUtcNow(void*) {
  platform::LocalDateTime t;
  int offset_minutes = 0;
  bool has_offset = false;
  if (!test_support::ReadClockFile(getenv("PLUGIN_TEST_CLOCK"), &t, &offset_minutes, &has_offset))
    return platform::SystemUtcNowFileTime();
  int64_t utc;
  if (has_offset) {
    utc = civil::DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 -
          offset_minutes * 60;
  } else {
    utc = ruutix::UtcOfLocal(t.year, t.month, t.day, t.hour, t.minute,
                             ruutix::SystemUtcToLocal());
  }
  return platform::FileTimeOfUnixSeconds(utc + t.second);
}

}  // namespace

platform::Clock PluginClock() { return {&FileUtcNow, &FileLocalNow, nullptr}; }
