// Kalendo's exports with argument texts from the fuzzer, on a date from the
// fuzzer (any year 1 to 9999). Input: two bytes of year, a month byte, a day
// byte, an export-choice byte, then zero-separated texts; a text that is
// not there is passed as a null pointer.
//
// Every answer is a text, never null, of a bounded length; GetFlag gives
// the path or nothing; getparam knows only the three names.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "plugin_api/plugin_api.h"
#include "plugin_api/plugin_clock.h"

extern "C" {
const char* PLUGIN_CALL init();
const char* PLUGIN_CALL getinfo(PluginInt index);
PluginInt PLUGIN_CALL dllstartup(PluginInt, PluginInt);
PluginInt PLUGIN_CALL dllshutdown(PluginInt);
const char* PLUGIN_CALL getparam(const char* function_name);
const char* PLUGIN_CALL GetNameDay(PluginInt, const char*, const char*, const char*);
const char* PLUGIN_CALL GetHoliday(PluginInt, const char*);
const char* PLUGIN_CALL GetFlag(PluginInt, const char*);
}

namespace {

platform::LocalDateTime g_now;
platform::LocalDateTime Now(void*) { return g_now; }
uint64_t SystemUtc(void*) { return platform::SystemUtcNowFileTime(); }

const int kDaysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

void CheckText(const char* text, size_t bound) {
  if (!text || strlen(text) > bound) __builtin_trap();
}

}  // namespace

// The front's clock in this program: the date the input gives.
platform::Clock PluginClock() { return {&SystemUtc, &Now, nullptr}; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  int year = 1 + (data[0] << 8 | data[1]) % 9999;
  int month = 1 + data[2] % 12;
  int day = 1 + data[3] % kDaysInMonth[month - 1];
  g_now = {year, month, day, 12, 0, 0};
  const uint8_t choice = data[4];

  std::vector<std::string> texts;
  for (size_t i = 5, from = 5; i <= size; ++i)
    if (i == size || data[i] == 0) {
      texts.emplace_back(reinterpret_cast<const char*>(data) + from, i - from);
      from = i + 1;
    }
  auto arg = [&](size_t i) { return i < texts.size() ? texts[i].c_str() : nullptr; };
  auto length = [&](size_t i) { return i < texts.size() ? texts[i].size() : 0; };

  if (choice & 1) dllstartup(0, 0);  // the table of this input's year
  if (choice & 2) dllshutdown(0);
  CheckText(init(), 64);
  CheckText(getinfo(static_cast<int8_t>(choice)), 128);
  CheckText(getparam(arg(0)), 2048);
  // Names of both lists (each under 128 bytes) and the separator, or CR LF.
  CheckText(GetNameDay(0, arg(0), arg(1), arg(2)), 2 * 128 + length(2) + 2);
  CheckText(GetHoliday(0, arg(0)), 160);
  const char* flag = GetFlag(0, arg(0));
  CheckText(flag, length(0));
  if (flag[0] && strcmp(flag, arg(0)) != 0) __builtin_trap();
  return 0;
}
