// A built plug-in (the .so natively, the DLL under Wine) loaded from the
// test program's own folder, where the build puts both, and its exports
// as the host calls them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/dynamic_library.h"
#include "platform/exe_path.h"
#include "plugin_api/export_types.h"

namespace test_support {

using plugin_api::IntFn0;
using plugin_api::IntFnInt;
using plugin_api::IntFnInt2;
using plugin_api::ListingFn;
using plugin_api::NameDayFn;
using plugin_api::OneTextFn;
using plugin_api::TextFn0;
using plugin_api::TextFnInt;
using plugin_api::TextFnText;

class BuiltPlugin {
 public:
  // `file`: the library's file name, e.g. "Kalendo.dll" or "libkalendo.so".
  explicit BuiltPlugin(const char* file) {
    std::string path = platform::BesideExecutable(file);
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
