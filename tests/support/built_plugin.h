// A built plug-in (the .so natively, the DLL under Wine) loaded from the
// test program's own folder, where the build puts both, and its exports
// as the host calls them.
#ifndef TESTS_SUPPORT_BUILT_PLUGIN_H
#define TESTS_SUPPORT_BUILT_PLUGIN_H

#include <gtest/gtest.h>

#include <string>

#include "platform/dynamic_library.h"
#include "platform/exe_path.h"
#include "plugin_api/plugin_api.h"

namespace test_support {

typedef const char*(PLUGIN_CALL* TextFn0)();
typedef const char*(PLUGIN_CALL* TextFnText)(const char*);
typedef const char*(PLUGIN_CALL* TextFnInt)(PluginInt);
typedef PluginInt(PLUGIN_CALL* IntFn0)();
typedef PluginInt(PLUGIN_CALL* IntFnInt)(PluginInt);
typedef PluginInt(PLUGIN_CALL* IntFnInt2)(PluginInt, PluginInt);
typedef const char*(PLUGIN_CALL* ListingFn)(const char*, const char*, const char*, const char*,
                                            const char*);
typedef const char*(PLUGIN_CALL* NameDayFn)(PluginInt, const char*, const char*, const char*);
typedef const char*(PLUGIN_CALL* OneTextFn)(PluginInt, const char*);

class BuiltPlugin {
 public:
  // `file`: the library's file name, e.g. "Kalendo.dll" or "libkalendo.so".
  explicit BuiltPlugin(const char* file) {
    std::string path = platform::ExecutablePath();
    path = path.substr(0, path.find_last_of(platform::PathSeparator()) + 1) + file;
    std::string error;
    library_ = platform::OpenLibrary(path.c_str(), error);
    EXPECT_NE(nullptr, library_) << path << ": " << error;
  }
  ~BuiltPlugin() {
    if (library_) platform::CloseLibrary(library_);
  }
  BuiltPlugin(const BuiltPlugin&) = delete;
  BuiltPlugin& operator=(const BuiltPlugin&) = delete;

  bool loaded() const { return library_ != nullptr; }

  // The export `name` as a function of type Fn; null (and a failure) when
  // the library lacks it.
  template <typename Fn>
  Fn Export(const char* name) {
    void* address = library_ ? platform::FindExport(library_, name) : nullptr;
    EXPECT_NE(nullptr, address) << name;
    return reinterpret_cast<Fn>(address);
  }

 private:
  platform::LibraryHandle library_ = nullptr;
};

}  // namespace test_support

#endif
