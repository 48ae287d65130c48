// The clock of the plug-ins' test builds: the local date and time are read,
// at every reading, from the file named by the environment variable
// PLUGIN_TEST_CLOCK, which holds "YYYY-MM-DD HH:MM:SS". Without the
// variable, or with a file that cannot be read, the system's clock answers.
//
// A test sets the file between two calls into one running host, which is
// how the tests move the clock under Wine (where libfaketime does not
// reach). The test builds link this file where the shipped libraries link
// plugin_api/system_plugin_clock.cpp.
#include <stdlib.h>

#include "platform/clock.h"
#include "plugin_api/plugin_clock.h"
#include "tests/support/clock_file.h"

namespace {

platform::LocalDateTime FileLocalNow(void*) {
  platform::LocalDateTime t;
  if (test_support::ReadClockFile(getenv("PLUGIN_TEST_CLOCK"), &t)) return t;
  return platform::SystemLocalNow();
}

uint64_t SystemUtc(void*) { return platform::SystemUtcNowFileTime(); }

}  // namespace

platform::Clock PluginClock() { return {&SystemUtc, &FileLocalNow, nullptr}; }
