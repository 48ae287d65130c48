// The built plug-ins themselves (libruutix.so and libkalendo.so, or the
// DLLs under Wine), loaded from this program's folder and called as a host
// would, with every text argument null, far longer than its capacity, or
// out of range. Each case loads the library afresh, so each sees a first
// call. The listings site named in the registry refuses connections, so no
// channel gets data. The listing's cases run on the test build with the
// file clock (tests/support/file_clock.cpp), at times this test sets.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "tests/support/built_plugin.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/test_clock_file.h"

namespace {

using namespace test_support;

const char kHostKey[] = "Software\\Serious Samurize\\General";
const char kSiteKey[] = "Software\\Ruutix";
const char kNoListing[] = "VIRHE: Ohjelmatietoja ei kyetty hakemaan";

class LibraryBadInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::ClearTestRegistry();
    // Port 1 on the loopback: nothing listens, every connect is refused.
    test_support::SetRegistryString(kSiteKey, "SiteHost", "127.0.0.1:1");
  }
  void TearDown() override { test_support::ClearTestRegistry(); }
};

const std::string k10000(10000, 'L');
const std::string k2000(2000, 'T');

TEST_F(LibraryBadInputTest, RuutixListingArguments) {
  struct Case {
    const char* count;
    const char* file;
    const char* links;
    const char* row_template;
    const char* layout;
    std::string shown;
    const char* note;
  };
  const std::string tag_then_long = "[yle1]" + k10000;
  const std::string long_then_tag = k10000 + "[yle1]";
  const Case cases[] = {
      {nullptr, nullptr, nullptr, nullptr, nullptr, kNoListing,
       "all null: the default layout, whose channels have no data"},
      {"99999999999999999999", "e", "k", k10000.c_str(), k10000.c_str(), std::string(511, 'L'),
       "every text past its capacity: the layout is cut to 511 characters"},
      {"99999999999999999999", "e", "e", k10000.c_str(), tag_then_long.c_str(), kNoListing,
       "a tag within the cut layout is selected"},
      {"3", "e", "e", "", long_then_tag.c_str(), std::string(511, 'L'),
       "a tag past the cut is not"},
      {"-99999999999999999999", k2000.c_str(), k2000.c_str(), "", "plain", "plain",
       "a huge negative count and long switches"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    TestClockFile clock("robust_library_test.clock", "2026-12-23 20:15:00");
    BuiltPlugin ruutix(RUUTIX_FILE_CLOCK_LIBRARY_FILE);
    auto listing = ruutix.Export<ListingFn>("RunMeInBackground");
    auto progress = ruutix.Export<TextFnText>("ProgressBar");
    ASSERT_TRUE(listing && progress);
    EXPECT_EQ(c.shown, listing(c.count, c.file, c.links, c.row_template, c.layout));
    // The same minute: the text of its pass, whatever the arguments now.
    clock.Set("2026-12-23 20:15:59");
    EXPECT_EQ(c.shown, listing(nullptr, nullptr, nullptr, nullptr, nullptr));
    // A slot no pass has laid out: "0" until a pass completes, then "  0".
    EXPECT_STREQ(c.shown == kNoListing ? "0" : "  0", progress("[yle1]"));
    // The next minute's pass: on the arguments of the last refresh still
    // (the refresh's own clock is the real one, and no refresh is due).
    clock.Set("2026-12-23 20:16:00");
    EXPECT_EQ(c.shown, listing(nullptr, nullptr, nullptr, nullptr, nullptr));
  }
}

TEST_F(LibraryBadInputTest, RuutixDescribingExportsAndProgressBar) {
  BuiltPlugin ruutix(RUUTIX_LIBRARY_FILE);
  auto getparam = ruutix.Export<TextFnText>("getparam");
  auto getinfo = ruutix.Export<TextFnInt>("getinfo");
  auto progress = ruutix.Export<TextFnText>("ProgressBar");
  ASSERT_TRUE(getparam && getinfo && progress);
  EXPECT_STREQ("- Kanavatunnus|", getparam(nullptr));
  EXPECT_STREQ("- Kanavatunnus|", getparam(k2000.c_str()));
  EXPECT_STREQ("- Kanavatunnus|", getparam(("RunMeInBackground" + k2000).c_str()));
  EXPECT_STREQ("0", progress(nullptr));
  EXPECT_STREQ("0", progress(k2000.c_str()));
  EXPECT_STREQ("0", progress(("[yle1]" + k2000).c_str()));
  const std::vector<std::string> info = {"Ruutix", "Ruutix-tiimi", "7.05", "02.06.2002",
                                         "02.03.2008", "-", "ruutix"};
  for (int index = -5; index <= 10; ++index) {
    SCOPED_TRACE(index);
    std::string expected = index >= 0 && index < 7 ? info[index] : "";
    EXPECT_EQ(expected, getinfo(index));
  }
  EXPECT_STREQ("", getinfo(INT32_MIN));
  EXPECT_STREQ("", getinfo(INT32_MAX));
}

TEST_F(LibraryBadInputTest, RuutixOutputPathFromAThousandCharacterDirPath) {
  // Too long for the 199 characters read: the fall-back path, seen in the
  // text file output reports.
  test_support::SetRegistryString(kHostKey, "DirPath", std::string(1000, 'D'));
  BuiltPlugin ruutix(RUUTIX_LIBRARY_FILE);
  auto listing = ruutix.Export<ListingFn>("RunMeInBackground");
  ASSERT_TRUE(listing);
  std::string shown = listing("3", "k", "e", "", "plain");
  EXPECT_NE(std::string::npos, shown.find("C:\\Ruutix.tmp")) << shown;
  EXPECT_EQ(std::string::npos, shown.find("DDD")) << shown;
}

TEST_F(LibraryBadInputTest, KalendoArguments) {
  BuiltPlugin kalendo(KALENDO_LIBRARY_FILE);
  auto dllstartup = kalendo.Export<IntFnInt2>("dllstartup");
  auto getparam = kalendo.Export<TextFnText>("getparam");
  auto getinfo = kalendo.Export<TextFnInt>("getinfo");
  auto name_day = kalendo.Export<NameDayFn>("GetNameDay");
  auto holiday = kalendo.Export<OneTextFn>("GetHoliday");
  auto flag = kalendo.Export<OneTextFn>("GetFlag");
  ASSERT_TRUE(dllstartup && getparam && getinfo && name_day && holiday && flag);
  EXPECT_EQ(1, dllstartup(0, 0));

  // Nulls count as empty texts: neither yes nor no, so both lists joined
  // by the empty separator.
  std::string both = name_day(0, "K", "K", "");
  EXPECT_EQ(both, name_day(0, nullptr, nullptr, nullptr));
  EXPECT_EQ(both, name_day(0, k2000.c_str(), k2000.c_str(), ""));
  std::string with_long_separator = name_day(0, "K", "K", k2000.c_str());
  EXPECT_NE(std::string::npos, with_long_separator.find(k2000));
  EXPECT_EQ(both.size() + k2000.size(), with_long_separator.size());

  std::string unmarked = holiday(0, "");
  EXPECT_EQ(unmarked, holiday(0, nullptr));
  EXPECT_EQ(unmarked, holiday(0, k2000.c_str()));

  // A flag day gives the path back whole, any other day nothing.
  std::string path = k10000 + "\\flag.gif";
  std::string answer = flag(0, path.c_str());
  EXPECT_TRUE(answer.empty() || answer == path);
  EXPECT_STREQ("", flag(0, nullptr));

  EXPECT_STREQ("", getparam(nullptr));
  EXPECT_STREQ("", getparam(k2000.c_str()));
  EXPECT_STREQ("", getparam(("GetFlag" + k2000).c_str()));
  for (int index = -5; index <= 10; ++index) {
    SCOPED_TRACE(index);
    std::string text = getinfo(index);
    if (index >= 0 && index < 7)
      EXPECT_EQ("     ", text.substr(0, 5));
    else
      EXPECT_EQ("", text);
  }
  EXPECT_STREQ("     Kalendo", getinfo(0));
}

TEST_F(LibraryBadInputTest, KalendoBeforeStartup) {
  BuiltPlugin kalendo(KALENDO_LIBRARY_FILE);
  auto name_day = kalendo.Export<NameDayFn>("GetNameDay");
  auto holiday = kalendo.Export<OneTextFn>("GetHoliday");
  auto flag = kalendo.Export<OneTextFn>("GetFlag");
  auto dllshutdown = kalendo.Export<PluginInt(PLUGIN_CALL*)(PluginInt)>("dllshutdown");
  ASSERT_TRUE(name_day && holiday && flag && dllshutdown);
  EXPECT_STREQ("", name_day(0, nullptr, nullptr, nullptr));
  EXPECT_STREQ("", holiday(0, nullptr));
  EXPECT_STREQ("", flag(0, nullptr));
  EXPECT_STREQ("", flag(0, k10000.c_str()));
  EXPECT_EQ(0, dllshutdown(0));  // a stop before any start
  EXPECT_STREQ("", name_day(0, "K", "K", k2000.c_str()));
}

}  // namespace
