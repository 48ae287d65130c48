#include <windows.h>

#include "platform/registry.h"

namespace platform {

bool ReadUserRegistryString(const char* key_path, const char* value_name, char* out,
                            size_t capacity) {
  out[0] = '\0';
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, key_path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return false;
  DWORD type = 0;
  DWORD size = static_cast<DWORD>(capacity);
  LONG rc = RegQueryValueExA(key, value_name, nullptr, &type, reinterpret_cast<BYTE*>(out), &size);
  RegCloseKey(key);
  bool is_text = type == REG_SZ || type == REG_EXPAND_SZ;
  if (rc != ERROR_SUCCESS || !is_text) {
    out[0] = '\0';
    return false;
  }
  // The stored data need not end in a zero; it must still fit with one.
  if (size > 0 && out[size - 1] == '\0') return true;
  if (size < capacity) {
    out[size] = '\0';
    return true;
  }
  out[0] = '\0';
  return false;
}

}  // namespace platform
