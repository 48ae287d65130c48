// The library's load and unload hooks, so a plug-in's front names what
// runs at load and at unload without any system header:
//
//   PLUGIN_LOAD_HOOKS(LoadFunction, UnloadFunction)
//
// at file scope, with two functions `void LoadFunction()` and
// `void UnloadFunction()`. On Windows they run from DllMain, when the
// process attaches the DLL and when it detaches it (the load is never
// refused); natively, as the shared library's constructor and destructor.
// Neither may throw.
#ifndef PLUGIN_API_LOAD_HOOKS_H
#define PLUGIN_API_LOAD_HOOKS_H

#if defined(_WIN32)
// DllMain's own types, spelt without <windows.h>: BOOL is int, DWORD an
// unsigned long, HINSTANCE and LPVOID pointers; DLL_PROCESS_ATTACH is 1 and
// DLL_PROCESS_DETACH 0.
#define PLUGIN_LOAD_HOOKS(on_load, on_unload)                                   \
  extern "C" int __stdcall DllMain(void*, unsigned long reason, void*) {       \
    if (reason == 1) on_load();                                                 \
    if (reason == 0) on_unload();                                               \
    return 1;                                                                   \
  }
#else
#define PLUGIN_LOAD_HOOKS(on_load, on_unload)                                   \
  __attribute__((constructor)) static void PluginLoadHook() { on_load(); }     \
  __attribute__((destructor)) static void PluginUnloadHook() { on_unload(); }
#endif

#endif
