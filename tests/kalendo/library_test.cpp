// The built plug-in itself (libkalendo.so, or Kalendo.dll under Wine),
// loaded from this program's folder and driven through its exports as the
// host does: the start count, answers before start and after stop, and the
// describing exports.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "tests/support/built_plugin.h"

namespace {

using namespace test_support;

class LibraryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(plugin_.loaded()); }
  template <typename Fn>
  Fn Export(const char* name) {
    return plugin_.Export<Fn>(name);
  }
  BuiltPlugin plugin_{KALENDO_LIBRARY_FILE};
};

TEST_F(LibraryTest, StartStopAndTheAnswersAroundThem) {
  auto dllstartup = Export<IntFnInt2>("dllstartup");
  auto dllshutdown = Export<IntFnInt>("dllshutdown");
  auto name_day = Export<NameDayFn>("GetNameDay");
  auto holiday = Export<OneTextFn>("GetHoliday");
  auto flag = Export<OneTextFn>("GetFlag");
  ASSERT_TRUE(dllstartup && dllshutdown && name_day && holiday && flag);

  // Loaded, not started: the table is empty and the names are gated.
  EXPECT_STREQ("", name_day(0, "K", "K", "|"));
  EXPECT_STREQ("", holiday(0, "K"));
  EXPECT_STREQ("", flag(0, "flag.gif"));
  EXPECT_STREQ("", name_day(0, nullptr, nullptr, nullptr));

  EXPECT_EQ(1, dllstartup(7, 8));
  // Started: both lists with the separator between them, on any date.
  std::string names = name_day(0, "K", "K", "|");
  EXPECT_NE(std::string::npos, names.find('|'));
  std::string started_holiday = holiday(0, "K");
  std::string started_flag = flag(0, "flag.gif");
  EXPECT_EQ(2, dllstartup(0, 0));
  EXPECT_EQ(names, name_day(0, "K", "K", "|"));

  EXPECT_EQ(0, dllshutdown(0));
  EXPECT_STREQ("", name_day(0, "K", "K", "|"));
  EXPECT_EQ(started_holiday, holiday(0, "K"));
  EXPECT_EQ(started_flag, flag(0, "flag.gif"));
  std::string unmarked = holiday(0, "");
  EXPECT_EQ(unmarked, holiday(0, nullptr)) << "a null switch counts as empty text";
  EXPECT_EQ(3, dllstartup(0, 0));
  EXPECT_EQ(names, name_day(0, "K", "K", "|"));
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
