// The host contract shared by both plug-ins.
//
// The desktop host loads a plug-in library from its plugins folder and calls
// its exports by name:
//
//   const char* names = init();                 // "FuncA|FuncB"
//   const char* params = getparam("FuncA");     // "- label|- label|"
//   const char* about = getinfo(0);             // display name, ...
//   const char* shown = FuncA("3", "e", ...);   // data function
//
// Rules both sides rely on:
//   - Every export that takes arguments uses the Windows standard calling
//     convention (__stdcall) and is exported under its undecorated name.
//     The native Linux build uses the plain C convention.
//   - Texts are zero-terminated 8-bit strings in Windows-1252.
//   - A null text argument counts as the empty text (ArgText).
//   - A returned text is owned by the library and stays valid at least until
//     the next call into the same library; the host copies it.
//   - No C++ exception crosses an export: each returns its defined text.
#ifndef PLUGIN_API_PLUGIN_API_H
#define PLUGIN_API_PLUGIN_API_H

#include <stdint.h>

#if defined(_WIN32)
#define PLUGIN_CALL __stdcall
#define PLUGIN_EXPORT extern "C" __declspec(dllexport)
#else
#define PLUGIN_CALL
#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// The host's 32-bit integer argument and result.
typedef int32_t PluginInt;

// A text argument as the library reads it: null counts as empty.
inline const char* ArgText(const char* text) { return text ? text : ""; }

#endif
