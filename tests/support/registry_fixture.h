// Test fixture for the current-user registry: the real registry under
// Windows (Wine), a REGEDIT4 file named by PLUGIN_REGISTRY on POSIX.
#ifndef TESTS_SUPPORT_REGISTRY_FIXTURE_H
#define TESTS_SUPPORT_REGISTRY_FIXTURE_H

#include <string>
#include <vector>

namespace test_support {

// Removes every key these helpers set.
void ClearTestRegistry();
void SetRegistryString(const std::string& key, const std::string& name,
                       const std::string& value);
// A REG_EXPAND_SZ value (its %NAME% variables expanded when read so).
void SetRegistryExpandString(const std::string& key, const std::string& name,
                             const std::string& value);
// A REG_MULTI_SZ value of these texts, in their order.
void SetRegistryMultiString(const std::string& key, const std::string& name,
                            const std::vector<std::string>& texts);
void SetRegistryDword(const std::string& key, const std::string& name, unsigned value);

}  // namespace test_support

#endif
