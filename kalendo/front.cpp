// Kalendo, the Finnish calendar plug-in: its exports.
//
// The host calls:
//   init()                     -> "GetNameDay|GetHoliday|GetFlag"
//   getparam("GetHoliday")     -> "Näytetäänkö juhlat punaisella?=K|"
//   dllstartup(0, 0)           -> 1 (builds this year's table)
//   GetNameDay(0, "K", "K", "0") -> "Aapeli, Gert\r\nGerhard" on 2 January
//   GetHoliday(0, "K")         -> "Itsenäisyyspäivä." on 6 December
//   GetFlag(0, "C:\\Desk\\plugins\\flag.gif") -> that path on a flag day, else ""
//   dllshutdown(0)             -> 0
// The data functions' leading argument is never read. No exception leaves
// an export: each then returns empty text (dllstartup 0).
//
// The one instance of the library's state (kalendo::Almanac, with its
// thread rules) lives here, on the clock the build links (PluginClock).
#include "kalendo/almanac.h"
#include "kalendo/describe.h"
#include "plugin_api/plugin_api.h"
#include "plugin_api/plugin_clock.h"

namespace {
kalendo::Almanac g_almanac{PluginClock()};
}  // namespace

PLUGIN_EXPORT const char* PLUGIN_CALL init() { return kalendo::FunctionNames(); }

PLUGIN_EXPORT const char* PLUGIN_CALL getinfo(PluginInt index) {
  return kalendo::InfoText(index);
}

PLUGIN_EXPORT PluginInt PLUGIN_CALL dlltype() { return 1; }

PLUGIN_EXPORT PluginInt PLUGIN_CALL dllstartup(PluginInt, PluginInt) {
  try {
    return g_almanac.StartUp();
  } catch (...) {
    return 0;
  }
}

PLUGIN_EXPORT PluginInt PLUGIN_CALL dllshutdown(PluginInt) { return g_almanac.ShutDown(); }

PLUGIN_EXPORT const char* PLUGIN_CALL getparam(const char* function_name) {
  try {
    return kalendo::ParamsOf(ArgText(function_name));
  } catch (...) {
    return "";
  }
}

PLUGIN_EXPORT PluginInt PLUGIN_CALL configure() { return 0; }

PLUGIN_EXPORT const char* PLUGIN_CALL GetNameDay(PluginInt, const char* show_finnish,
                                                 const char* show_swedish,
                                                 const char* separator) {
  try {
    return g_almanac.NameDay(ArgText(show_finnish), ArgText(show_swedish), ArgText(separator));
  } catch (...) {
    return "";
  }
}

PLUGIN_EXPORT const char* PLUGIN_CALL GetHoliday(PluginInt, const char* red_switch) {
  try {
    return g_almanac.Holiday(ArgText(red_switch));
  } catch (...) {
    return "";
  }
}

PLUGIN_EXPORT const char* PLUGIN_CALL GetFlag(PluginInt, const char* picture_path) {
  try {
    return g_almanac.Flag(ArgText(picture_path));
  } catch (...) {
    return "";
  }
}
