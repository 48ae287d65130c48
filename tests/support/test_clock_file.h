// The clock of the file-clock builds (tests/support/file_clock.cpp) loaded
// into a test program: a clock file beside the program, named in this
// process's PLUGIN_TEST_CLOCK while the object lives.
#pragma once

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "platform/exe_path.h"

namespace test_support {

class TestClockFile {
 public:
  // `name`: the file's name, one of the test program's own so that test
  // programs running side by side do not share it.
  TestClockFile(const char* name, const char* local_time) {
    path_ = platform::BesideExecutable(name);
    Set(local_time);
    SetVariable(path_.c_str());
  }
  ~TestClockFile() {
    SetVariable(nullptr);
    remove(path_.c_str());
  }
  TestClockFile(const TestClockFile&) = delete;
  TestClockFile& operator=(const TestClockFile&) = delete;

  // `local_time`: "YYYY-MM-DD HH:MM:SS", read at every reading of the clock.
  void Set(const char* local_time) {
    FILE* file = fopen(path_.c_str(), "w");
    ASSERT_NE(nullptr, file) << path_;
    fprintf(file, "%s\n", local_time);
    fclose(file);
  }

 private:
  // The clock build reads PLUGIN_TEST_CLOCK at every reading, from the
  // environment of this process (under Wine the one C library's).
  static void SetVariable(const char* path) {
#if defined(_WIN32)
    _putenv((std::string("PLUGIN_TEST_CLOCK=") + (path ? path : "")).c_str());
#else
    if (path)
      setenv("PLUGIN_TEST_CLOCK", path, 1);
    else
      unsetenv("PLUGIN_TEST_CLOCK");
#endif
  }

  std::string path_;
};

}  // namespace test_support
