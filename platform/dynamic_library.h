// Loading a shared library and finding its exports (used by the stand-in host).
#ifndef PLATFORM_DYNAMIC_LIBRARY_H
#define PLATFORM_DYNAMIC_LIBRARY_H

#include <string>

namespace platform {

typedef void* LibraryHandle;

// Loads the library at `path`; null on failure, with the system's reason in `error`.
LibraryHandle OpenLibrary(const char* path, std::string& error);
// The address of export `name`, or null.
void* FindExport(LibraryHandle library, const char* name);
void CloseLibrary(LibraryHandle library);

}  // namespace platform

#endif
