#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <string.h>

#include "platform/open_file.h"

namespace platform {
namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool IsSlash(char c) { return c == '\\' || c == '/'; }

// Whether the last part of `path` is one of the names Windows gives to a
// device in every folder: CON, PRN, AUX, NUL, COM0-9, LPT0-9 (and COM or
// LPT with a superscript 1-3), CONIN$, CONOUT$; with or without an
// extension, a stream or trailing blanks ("nul.xml", "COM1:").
bool IsReservedDeviceName(const char* path) {
  const char* name = path;
  for (const char* c = path; *c; ++c)
    if (IsSlash(*c) || (*c == ':' && c == path + 1)) name = c + 1;
  size_t length = 0;
  while (name[length] && name[length] != '.' && name[length] != ':') ++length;
  while (length > 0 && name[length - 1] == ' ') --length;
  char base[8] = {};
  if (length > 7) return false;
  for (size_t i = 0; i < length; ++i) base[i] = Upper(name[i]);
  static const char* const kThree[] = {"CON", "PRN", "AUX", "NUL"};
  for (const char* reserved : kThree)
    if (strcmp(base, reserved) == 0) return true;
  if (strcmp(base, "CONIN$") == 0 || strcmp(base, "CONOUT$") == 0) return true;
  if (length == 4 && (memcmp(base, "COM", 3) == 0 || memcmp(base, "LPT", 3) == 0)) {
    unsigned char digit = static_cast<unsigned char>(base[3]);
    // Windows-1252 superscripts one, two, three.
    return (digit >= '0' && digit <= '9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3;
  }
  return false;
}

// \\.\COM1, \\.\pipe\x, \\?\GLOBALROOT\...: the device namespace. A long
// path of a drive (\\?\C:\...) or a share (\\?\UNC\...) is a file path.
bool IsDevicePath(const char* path) {
  if (!IsSlash(path[0]) || !IsSlash(path[1]) || !(path[2] == '.' || path[2] == '?') ||
      !IsSlash(path[3]))
    return false;
  if (path[2] == '.') return true;
  const char* rest = path + 4;
  if (((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z')) &&
      rest[1] == ':')
    return false;
  return !(Upper(rest[0]) == 'U' && Upper(rest[1]) == 'N' && Upper(rest[2]) == 'C' &&
           IsSlash(rest[3]));
}

}  // namespace

FILE* OpenFile(const char* path, const char* mode) { return fopen(path, mode); }

FILE* OpenRegularFileForReading(const char* path, FileOpenResult* result) {
  *result = kFileNotRegular;
  if (IsDevicePath(path) || IsReservedDeviceName(path)) return nullptr;
  // Shared as fopen shares: a grabber may rewrite the guide meanwhile.
  HANDLE handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    *result = kFileCannotBeOpened;
    return nullptr;
  }
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    return nullptr;
  }
  *result = kFileCannotBeOpened;
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    return nullptr;
  }
  FILE* file = _fdopen(fd, "rb");
  if (!file) {
    _close(fd);  // closes the handle too
    return nullptr;
  }
  *result = kFileOpened;
  return file;
}

}  // namespace platform
