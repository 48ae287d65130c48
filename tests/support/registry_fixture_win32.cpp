/*
 * Writes the values straight into the current user's registry and remembers the path of each key
 * it touches, so that clearing can delete them. Every setter goes through Create, stores one value
 * with its type and its size in bytes, and closes the handle.
 */
#include <windows.h>

#include <set>

#include "tests/support/registry_fixture.h"

namespace test_support {
namespace {
std::set<std::string>& Keys() {
  static std::set<std::string> keys;
  return keys;
}
// Opens the key, or creates it when absent; the caller closes the handle. A key that was there
// before is recorded too, so ClearTestRegistry deletes it along with values the test did not set.
HKEY Create(const std::string& key) {
  HKEY handle = nullptr;
  RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                  &handle, nullptr);
  Keys().insert(key);
  return handle;
}
}  // namespace

void ClearTestRegistry() {
  for (const std::string& key : Keys()) RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
  Keys().clear();
  // Keys a test run may have left from an earlier run.
  RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Serious Samurize\\General");
  RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Ruutix");
}

void SetRegistryString(const std::string& key, const std::string& name,
                       const std::string& value) {
  HKEY handle = Create(key);
  // The size counts the terminating null, which string data in the registry includes: "abc" is
  // stored as 4 bytes.
  RegSetValueExA(handle, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
  RegCloseKey(handle);
}

void SetRegistryExpandString(const std::string& key, const std::string& name,
                             const std::string& value) {
  HKEY handle = Create(key);
  RegSetValueExA(handle, name.c_str(), 0, REG_EXPAND_SZ,
                 reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
  RegCloseKey(handle);
}

void SetRegistryMultiString(const std::string& key, const std::string& name,
                            const std::vector<std::string>& texts) {
  std::string data;
  // Every text keeps its own null and one more ends the list: "a" and "b" make 5 bytes. Those
  // nulls are part of data, so its size is passed below without adding one.
  for (const std::string& text : texts) data += text + '\0';
  data += '\0';
  HKEY handle = Create(key);
  RegSetValueExA(handle, name.c_str(), 0, REG_MULTI_SZ,
                 reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(data.size()));
  RegCloseKey(handle);
}

void SetRegistryDword(const std::string& key, const std::string& name, unsigned value) {
  HKEY handle = Create(key);
  DWORD data = value;
  RegSetValueExA(handle, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                 sizeof data);
  RegCloseKey(handle);
}

}  // namespace test_support
