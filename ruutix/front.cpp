// Ruutix, the TV-listings plug-in: its exports and its load and unload.
//
// The host calls:
//   init()                        -> "RunMeInBackground|ProgressBar"
//   getparam("RunMeInBackground") -> the five parameter labels
//   getinfo(0)                    -> "Ruutix"
//   RunMeInBackground("3", "e", "e", "", "[yle1]%b[mtv3]")
//   ProgressBar("[yle1]")         -> " 52"
//
// The one instance of the plug-in's state (ruutix::Listing, with its thread
// rules) is made at load, on the clock the build links (PluginClock), and
// lives here.
#include <string.h>

#include "plugin_api/load_hooks.h"
#include "plugin_api/plugin_api.h"
#include "plugin_api/plugin_clock.h"
#include "ruutix/listing/listing.h"
#include "ruutix/listing/load_listing.h"
#include "ruutix/progress/progress_bar.h"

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

// Null before load, after unload, and when load found no memory: then the
// data functions answer with the empty text and "0".
ruutix::Listing* g_ruutix = nullptr;

void Load() {
  try {
    g_ruutix = ruutix::LoadListing(PluginClock()).release();
  } catch (...) {
    g_ruutix = nullptr;
  }
}

void Unload() {
  delete g_ruutix;
  g_ruutix = nullptr;
}

}  // namespace

PLUGIN_LOAD_HOOKS(Load, Unload)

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
  ruutix::Listing* r = g_ruutix;
  if (!r) return "";
  try {
    return r->Run(ArgText(row_count), ArgText(file_output), ArgText(links),
                  ArgText(row_template), ArgText(layout));
  } catch (...) {
    return r->format.text();
  }
}

PLUGIN_EXPORT const char* PLUGIN_CALL ProgressBar(const char* tag) {
  ruutix::Listing* r = g_ruutix;
  if (!r) return ruutix::kUnknownTagAnswer;
  try {
    return r->Progress(ArgText(tag));
  } catch (...) {
    return ruutix::kUnknownTagAnswer;
  }
}
