/*
 * Maps library loading onto the dlopen family.
 */
#include <dlfcn.h>

#include "platform/dynamic_library.h"

namespace platform {

LibraryHandle OpenLibrary(const char* path, std::string& error) {
  // RTLD_NOW makes unresolved functions fail here instead of at their first call; RTLD_LOCAL hides
  // the symbols from libraries loaded later.
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!library) error = dlerror();
  return library;
}

void* FindExport(LibraryHandle library, const char* name) { return dlsym(library, name); }

void CloseLibrary(LibraryHandle library) { dlclose(library); }

}  // namespace platform
