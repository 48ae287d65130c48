/*
 * Finds the user's cache folder from the environment and wraps the POSIX calls that make folders
 * and rename or delete files.
 */
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/cache_files.h"

namespace platform {

std::string RuutixCacheFolder() {
  // The base directory rules: a relative XDG_CACHE_HOME is ignored.
  const char* xdg = getenv("XDG_CACHE_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/ruutix/";
  const char* home = getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.cache/ruutix/";
  return std::string();
}

bool MakeFolders(const std::string& folder) {
  // Makes parents first, one prefix per slash: "/a/b/" tries "/a", "/a/b", then "/a/b/", whose
  // EEXIST is accepted.
  for (size_t at = 1; at <= folder.size(); ++at) {
    if (at < folder.size() && folder[at] != '/') continue;
    std::string part = folder.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  // EEXIST also comes when a plain file has the name, so the type is checked last.
  struct stat info;
  return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool MoveIntoPlace(const std::string& from, const std::string& to) {
  return rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0 || errno == ENOENT; }

}  // namespace platform
