/*
 * Wraps the Windows module loader, with the HMODULE itself as the handle.
 */
#include <windows.h>

#include "platform/dynamic_library.h"

namespace platform {

LibraryHandle OpenLibrary(const char* path, std::string& error) {
  HMODULE module = LoadLibraryA(path);
  // On success `error` keeps its old text, so test the handle instead.
  if (!module) error = "LoadLibrary failed with error " + std::to_string(GetLastError());
  return reinterpret_cast<LibraryHandle>(module);
}

void* FindExport(LibraryHandle library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

// Pointers from FindExport must not be used once the module is unloaded.
void CloseLibrary(LibraryHandle library) { FreeLibrary(static_cast<HMODULE>(library)); }

}  // namespace platform
