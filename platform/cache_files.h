// The user's cache folder for Ruutix and the few file operations a copy
// kept there needs. Windows: %LOCALAPPDATA%\Ruutix. POSIX:
// $XDG_CACHE_HOME/ruutix, else $HOME/.cache/ruutix.
#ifndef PLATFORM_CACHE_FILES_H
#define PLATFORM_CACHE_FILES_H

#include <string>

namespace platform {

// The folder, ending in the path separator; "" when the environment names
// none (no variable, or a relative one).
std::string RuutixCacheFolder();

// Makes `folder` and any missing parents; true when it exists afterwards.
bool MakeFolders(const std::string& folder);

// Puts the file `from` in the place of `to` in one step, replacing any
// file there (the old one stays whole when this fails).
bool MoveIntoPlace(const std::string& from, const std::string& to);

// Removes the file at `path`; true when none is left.
bool RemoveFile(const std::string& path);

}  // namespace platform

#endif
