/*
 * Names a per-user cache folder and supplies the file steps for filling it: creating folders,
 * moving a finished file over the old one, deleting.
 */
#include <windows.h>

#include "platform/cache_files.h"

namespace platform {

std::string RuutixCacheFolder() {
  char buffer[MAX_PATH];
  // On success the count leaves out the zero; a buffer too small yields the size needed, so the
  // test below catches both.
  DWORD length = GetEnvironmentVariableA("LOCALAPPDATA", buffer, sizeof buffer);
  // Unset, too long, or not an absolute drive or UNC path.
  if (length == 0 || length >= sizeof buffer) return std::string();
  std::string base(buffer, length);
  const bool absolute = (base.size() >= 3 && base[1] == ':' && base[2] == '\\') ||
                        base.compare(0, 2, "\\\\") == 0;
  if (!absolute) return std::string();
  if (base.back() != '\\') base += '\\';
  return base + "Ruutix\\";
}

bool MakeFolders(const std::string& folder) {
  // From the first separator after the drive or the UNC share's name.
  for (size_t at = 3; at <= folder.size(); ++at) {
    if (at < folder.size() && folder[at] != '\\') continue;
    std::string part = folder.substr(0, at);
    // A refused parent may still exist, so only the check of the whole folder below decides.
    if (!CreateDirectoryA(part.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS &&
        GetLastError() != ERROR_ACCESS_DENIED)
      return false;
  }
  DWORD attributes = GetFileAttributesA(folder.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Without MOVEFILE_COPY_ALLOWED, a move to another volume fails.
bool MoveIntoPlace(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// A file already missing counts as removed.
bool RemoveFile(const std::string& path) {
  return DeleteFileA(path.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
}

}  // namespace platform
