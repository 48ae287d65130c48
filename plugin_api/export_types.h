// The types of the plug-in exports, as a host (plughost, the tests) calls
// them through a function pointer found by name.
#ifndef PLUGIN_API_EXPORT_TYPES_H
#define PLUGIN_API_EXPORT_TYPES_H

#include "plugin_api/plugin_api.h"

namespace plugin_api {

// The describing exports: init(), getparam(name), getinfo(index);
// dlltype() and configure() of a calendar-style plug-in.
typedef const char*(PLUGIN_CALL* TextFn0)();
typedef const char*(PLUGIN_CALL* TextFnText)(const char*);
typedef const char*(PLUGIN_CALL* TextFnInt)(PluginInt);
typedef PluginInt(PLUGIN_CALL* IntFn0)();
typedef PluginInt(PLUGIN_CALL* IntFnInt)(PluginInt);
typedef PluginInt(PLUGIN_CALL* IntFnInt2)(PluginInt, PluginInt);

// Data functions of one to five text arguments (Ruutix: ProgressBar takes
// one, RunMeInBackground five).
typedef const char*(PLUGIN_CALL* TextFn1)(const char*);
typedef const char*(PLUGIN_CALL* TextFn2)(const char*, const char*);
typedef const char*(PLUGIN_CALL* TextFn3)(const char*, const char*, const char*);
typedef const char*(PLUGIN_CALL* TextFn4)(const char*, const char*, const char*, const char*);
typedef const char*(PLUGIN_CALL* TextFn5)(const char*, const char*, const char*, const char*,
                                          const char*);
typedef TextFn5 ListingFn;

// Data functions of a calendar-style plug-in: a leading integer argument
// the plug-in does not read, then up to four texts (Kalendo: GetNameDay
// takes three, GetHoliday and GetFlag one).
typedef const char*(PLUGIN_CALL* LeadFn0)(PluginInt);
typedef const char*(PLUGIN_CALL* LeadFn1)(PluginInt, const char*);
typedef const char*(PLUGIN_CALL* LeadFn2)(PluginInt, const char*, const char*);
typedef const char*(PLUGIN_CALL* LeadFn3)(PluginInt, const char*, const char*, const char*);
typedef const char*(PLUGIN_CALL* LeadFn4)(PluginInt, const char*, const char*, const char*,
                                          const char*);
typedef LeadFn3 NameDayFn;
typedef LeadFn1 OneTextFn;

}  // namespace plugin_api

#endif
