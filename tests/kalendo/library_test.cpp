// The built plug-in itself (libkalendo.so, or Kalendo.dll under Wine),
// loaded from this program's folder and driven through its exports as the
// host does: the start count, answers before start and after stop, and the
// describing exports. The answers are those of its test build with the
// file clock (tests/support/file_clock.cpp), on dates this test sets.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/kalendo/cp1252.h"
#include "tests/support/built_plugin.h"
#include "tests/support/test_clock_file.h"

namespace {

using kalendo_test::Cp1252;
using namespace test_support;

class LibraryTest : public ::testing::Test {
 protected:
  explicit LibraryTest(const char* file = KALENDO_LIBRARY_FILE) : plugin_(file) {}
  void SetUp() override { ASSERT_TRUE(plugin_.loaded()); }
  template <typename Fn>
  Fn Export(const char* name) {
    return plugin_.Export<Fn>(name);
  }
  BuiltPlugin plugin_;
};

// The file-clock build on a clock file of this test's own, beside it.
class FileClockLibraryTest : public LibraryTest {
 protected:
  FileClockLibraryTest() : LibraryTest(KALENDO_FILE_CLOCK_LIBRARY_FILE) {}
  void SetUp() override {
    clock_ = std::make_unique<TestClockFile>("kalendo_library_test.clock", "2024-12-06 12:00:00");
    ASSERT_TRUE(plugin_.loaded());
  }
  void TearDown() override { clock_.reset(); }

  void SetClock(const char* local_time) { clock_->Set(local_time); }

  std::unique_ptr<TestClockFile> clock_;
};

TEST_F(FileClockLibraryTest, StartStopAndTheAnswersAroundThem) {
  auto dllstartup = Export<IntFnInt2>("dllstartup");
  auto dllshutdown = Export<IntFnInt>("dllshutdown");
  auto name_day = Export<NameDayFn>("GetNameDay");
  auto holiday = Export<OneTextFn>("GetHoliday");
  auto flag = Export<OneTextFn>("GetFlag");
  ASSERT_TRUE(dllstartup && dllshutdown && name_day && holiday && flag);
  const std::string names = Cp1252("Niilo, Niko, Niki, Nikolas, Niklas, Nikolai, Niila|Nils");
  const std::string independence_day = Cp1252("Itsenäisyyspäivä");

  // Loaded, not started: the table is empty and the names are gated.
  EXPECT_STREQ("", name_day(0, "K", "K", "|"));
  EXPECT_STREQ("", holiday(0, "K"));
  EXPECT_STREQ("", flag(0, "flag.gif"));
  EXPECT_STREQ("", name_day(0, nullptr, nullptr, nullptr));

  EXPECT_EQ(1, dllstartup(7, 8));
  EXPECT_EQ(names, name_day(0, "K", "K", "|"));
  EXPECT_EQ(independence_day + ".", holiday(0, "K"));
  EXPECT_STREQ("flag.gif", flag(0, "flag.gif"));
  EXPECT_EQ(2, dllstartup(0, 0));
  EXPECT_EQ(names, name_day(0, "K", "K", "|"));

  // Stopped: the names are gated again, the holiday and the flag go on.
  EXPECT_EQ(0, dllshutdown(0));
  EXPECT_STREQ("", name_day(0, "K", "K", "|"));
  EXPECT_EQ(independence_day + ".", holiday(0, "K"));
  EXPECT_STREQ("flag.gif", flag(0, "flag.gif"));
  EXPECT_EQ(independence_day, holiday(0, ""));
  EXPECT_EQ(independence_day, holiday(0, nullptr)) << "a null switch counts as empty text";

  // Started again on another day of another year.
  SetClock("2025-01-02 00:00:10");
  EXPECT_EQ(3, dllstartup(0, 0));
  EXPECT_STREQ("Aapeli, Gert|Gerhard", name_day(0, "K", "K", "|"));
  EXPECT_STREQ("", holiday(0, "K"));
  EXPECT_STREQ("", flag(0, "flag.gif"));
}

TEST_F(LibraryTest, DescribingExports) {
  auto init = Export<TextFn0>("init");
  auto getparam = Export<TextFnText>("getparam");
  auto getinfo = Export<TextFnInt>("getinfo");
  auto dlltype = Export<IntFn0>("dlltype");
  auto configure = Export<IntFn0>("configure");
  ASSERT_TRUE(init && getparam && getinfo && dlltype && configure);
  EXPECT_STREQ("GetNameDay|GetHoliday|GetFlag", init());
  EXPECT_EQ(1, dlltype());
  EXPECT_EQ(0, configure());
  EXPECT_STREQ("     Kalendo", getinfo(0));
  EXPECT_STREQ("", getinfo(7));
  EXPECT_STREQ("", getinfo(-1));
  EXPECT_STREQ("", getparam("getnameday"));
  EXPECT_STREQ("", getparam("GetFlag "));
  EXPECT_STREQ("", getparam(nullptr));
  EXPECT_EQ(0, strncmp("Polku jossa lipun kuva sijaitsee=", getparam("GetFlag"), 33));
}

}  // namespace
