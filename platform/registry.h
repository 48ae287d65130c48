// Current-user registry: read one string value, or one list of them.
//
// Windows reads the real registry. POSIX reads a REGEDIT4 .reg file whose
// path is in the environment variable PLUGIN_REGISTRY; no variable or no
// file means no key, so one fixture serves both builds.
#ifndef PLATFORM_REGISTRY_H
#define PLATFORM_REGISTRY_H

#include <stddef.h>

namespace platform {

// Reads value `value_name` of key `key_path` (below HKEY_CURRENT_USER).
// Preconditions: capacity >= 1.
// Returns true and a zero-terminated text in `out` only when the key opens,
// the value exists, is of a string type (REG_SZ or REG_EXPAND_SZ, taken as
// stored), and fits in `capacity` bytes with its terminating zero. On false,
// `out` holds the empty text.
bool ReadUserRegistryString(const char* key_path, const char* value_name, char* out,
                            size_t capacity);

// As ReadUserRegistryString, but a REG_EXPAND_SZ value has its %NAME%
// environment variables expanded (a name that is not set stays as written);
// a REG_SZ value is taken as stored. The expanded text must fit in
// `capacity` bytes with its terminating zero. POSIX: a .reg file's
// hex(2): value is the REG_EXPAND_SZ form.
bool ReadUserRegistryExpandedString(const char* key_path, const char* value_name, char* out,
                                    size_t capacity);

// Reads a REG_MULTI_SZ value: its texts in their order into `out`, each
// ending in a zero, and one more zero after the last (an empty text ends
// the list, as in the registry). Preconditions: capacity >= 2.
// Returns true only when the key opens, the value exists, is REG_MULTI_SZ
// and its texts fit in `capacity` bytes with their zeros. On false, `out`
// holds the empty list (two zeros). POSIX: a .reg file's hex(7): value.
bool ReadUserRegistryMultiString(const char* key_path, const char* value_name, char* out,
                                 size_t capacity);

// The texts of a REG_MULTI_SZ value's stored bytes (`size` of them, which
// need not end in the list's zeros) into `out`, as
// ReadUserRegistryMultiString gives them; false when they do not fit.
// Shared by the twins. Preconditions: capacity >= 2.
bool CopyMultiString(const char* stored, size_t size, char* out, size_t capacity);

}  // namespace platform

#endif
