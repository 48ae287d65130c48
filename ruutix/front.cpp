// Ruutix, the TV-listings plug-in: its exports and its load and unload.
//
// The host calls:
//   init()                        -> "RunMeInBackground|ProgressBar"
//   getparam("RunMeInBackground") -> the five parameter labels
//   getinfo(0)                    -> "Ruutix"
//   RunMeInBackground("3", "e", "e", "", "[yle1]%b[mtv3]")
//   ProgressBar("[yle1]")         -> " 52"
#include <string.h>

#include "plugin_api/plugin_api.h"
#include "ruutix/listing.h"
#include "ruutix/state.h"

namespace {

const char kFunctionNames[] = "RunMeInBackground|ProgressBar";
const char kListingParams[] =
    "- Montako ohjelmaa / kanava?|- Tulostetaanko tiedostoon? (k/e)|- Linkkituki? (k/e)|"
    "- Riviformaatti|- Formaatti|";
const char kProgressParams[] = "- Kanavatunnus|";

const char* const kInfoTexts[] = {
    "Ruutix",        // display name
    "Ruutix-tiimi",  // author
    "7.05",          // version
    "02.06.2002",    // first release
    "02.03.2008",    // this release
    "-",             // no web address
    "ruutix",        // the author's forum handle
};

}  // namespace

PLUGIN_EXPORT const char* PLUGIN_CALL init() { return kFunctionNames; }

PLUGIN_EXPORT const char* PLUGIN_CALL getparam(const char* function_name) {
  return strcmp(ArgText(function_name), "RunMeInBackground") == 0 ? kListingParams
                                                                   : kProgressParams;
}

PLUGIN_EXPORT const char* PLUGIN_CALL getinfo(PluginInt index) {
  // Compared as unsigned, so a negative index is out of range too.
  uint32_t i = static_cast<uint32_t>(index);
  return i < sizeof kInfoTexts / sizeof kInfoTexts[0] ? kInfoTexts[i] : "";
}

PLUGIN_EXPORT const char* PLUGIN_CALL RunMeInBackground(const char* row_count,
                                                        const char* file_output,
                                                        const char* links,
                                                        const char* row_template,
                                                        const char* layout) {
  if (!ruutix::g_state_loaded) return "";
  try {
    return ruutix::RunListing(ArgText(row_count), ArgText(file_output), ArgText(links),
                              ArgText(row_template), ArgText(layout));
  } catch (...) {
    return ruutix::g_buffers.ResultText;
  }
}

PLUGIN_EXPORT const char* PLUGIN_CALL ProgressBar(const char* tag) {
  if (!ruutix::g_state_loaded) return "0";
  try {
    return ruutix::ProgressBarText(ArgText(tag));
  } catch (...) {
    return ruutix::g_buffers.NotFoundText;
  }
}

#if defined(_WIN32)
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) ruutix::LoadState();
  if (reason == DLL_PROCESS_DETACH) ruutix::UnloadState();
  return TRUE;  // the load is never refused
}
#else
__attribute__((constructor)) static void RuutixLoad() { ruutix::LoadState(); }
__attribute__((destructor)) static void RuutixUnload() { ruutix::UnloadState(); }
#endif
