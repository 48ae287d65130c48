/*
 * Reads text values under HKEY_CURRENT_USER into buffers the caller owns. Each reader first
 * empties the output, so a missing key leaves an empty string, and closes the key on every path
 * once it is open. The first reads straight into the caller's buffer; the other two ask for the
 * size, then read into a heap block before converting or copying.
 */
#include <string.h>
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
  // The query may already have put bytes of another type into out, so it is emptied again.
  if (rc != ERROR_SUCCESS || !is_text) {
    out[0] = '\0';
    return false;
  }
  // The stored data need not end in a zero; it must still fit with one.
  if (size > 0 && out[size - 1] == '\0') return true;
  // Three bytes "abc" stored without a zero fit a capacity of 4 but fail at 3.
  if (size < capacity) {
    out[size] = '\0';
    return true;
  }
  out[0] = '\0';
  return false;
}

bool ReadUserRegistryExpandedString(const char* key_path, const char* value_name, char* out,
                                    size_t capacity) {
  out[0] = '\0';
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, key_path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return false;
  DWORD type = 0;
  DWORD size = 0;
  LONG rc = RegQueryValueExA(key, value_name, nullptr, &type, nullptr, &size);
  bool is_text = type == REG_SZ || type == REG_EXPAND_SZ;
  // The cap also bounds the allocation below.
  if (rc != ERROR_SUCCESS || !is_text || size > 0x100000) {
    RegCloseKey(key);
    return false;
  }
  // The stored text, with a zero after it whether or not it has one.
  char* stored = new char[size + 1];
  // size still holds the first answer, so a value that grew in between fails here instead of
  // overrunning the block; the type is tested again because it may have changed too.
  rc = RegQueryValueExA(key, value_name, nullptr, &type, reinterpret_cast<BYTE*>(stored), &size);
  RegCloseKey(key);
  bool ok = false;
  if (rc == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
    stored[size] = '\0';
    if (type == REG_SZ) {
      // Text after an embedded zero is dropped.
      size_t length = strlen(stored);
      ok = length < capacity;
      if (ok) memcpy(out, stored, length + 1);
    } else {
      // The count includes the terminating zero; above capacity it failed.
      DWORD needed = ExpandEnvironmentStringsA(stored, out, static_cast<DWORD>(capacity));
      ok = needed > 0 && needed <= capacity;
    }
  }
  delete[] stored;
  if (!ok) out[0] = '\0';
  return ok;
}

bool ReadUserRegistryMultiString(const char* key_path, const char* value_name, char* out,
                                 size_t capacity) {
  // Two zeros form an empty list, so capacity must be at least 2.
  out[0] = out[1] = '\0';
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, key_path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return false;
  DWORD type = 0;
  DWORD size = 0;
  LONG rc = RegQueryValueExA(key, value_name, nullptr, &type, nullptr, &size);
  // A value past 1 MiB is not read (any capacity asked for is far less).
  if (rc != ERROR_SUCCESS || type != REG_MULTI_SZ || size > 0x100000) {
    RegCloseKey(key);
    return false;
  }
  char* stored = new char[size + 2];
  rc = RegQueryValueExA(key, value_name, nullptr, &type, reinterpret_cast<BYTE*>(stored), &size);
  RegCloseKey(key);
  // The order matters: the block is uninitialised unless the read succeeded.
  bool ok = rc == ERROR_SUCCESS && type == REG_MULTI_SZ &&
            CopyMultiString(stored, size, out, capacity);
  delete[] stored;
  return ok;
}

}  // namespace platform
