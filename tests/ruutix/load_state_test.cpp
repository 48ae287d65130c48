// What the library sets up at load: the output path from the host's
// "DirPath", the site host, the slots and the buffers.
#include <gtest/gtest.h>

#include <string>

#include "ruutix/state.h"
#include "tests/support/registry_fixture.h"

namespace ruutix {
namespace {

const char kHostKey[] = "Software\\Serious Samurize\\General";

// The registry is emptied before and after a test, so a value left by one cannot decide the result
// of another. UnloadState also runs here after tests that have just unloaded, so it has to bear a
// second call in a row.
class LoadStateTest : public ::testing::Test {
 protected:
  void SetUp() override { test_support::ClearTestRegistry(); }
  void TearDown() override {
    UnloadState();
    test_support::ClearTestRegistry();
  }
};

TEST_F(LoadStateTest, OutputPathFromDirPath) {
  struct Case {
    const char* note;
    std::string dir_path;  // "" here means: no key at all
    std::string expected;
  };
  // The two sides of the length limit: a folder of 200 characters is not shortened to fit but
  // dropped, and the path falls back to the one used without a key.
  const std::string folder199(199, 'a');
  const std::string folder200(200, 'a');
  const Case cases[] = {
      {"plain folder", "D:\\Apps\\Desk", "D:\\Apps\\Desk\\plugins\\Ruutix.tmp"},
      {"trailing backslash doubles", "D:\\Apps\\Desk\\", "D:\\Apps\\Desk\\\\plugins\\Ruutix.tmp"},
      {"no key", "", "C:\\Ruutix.tmp"},
      {"199 characters fit", folder199, folder199 + "\\plugins\\Ruutix.tmp"},
      {"200 characters are too long", folder200, "C:\\Ruutix.tmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // Without this the folder of the case before would still be there when the "no key" case runs,
    // since that case writes nothing.
    test_support::ClearTestRegistry();
    if (!c.dir_path.empty()) test_support::SetRegistryString(kHostKey, "DirPath", c.dir_path);
    ASSERT_TRUE(LoadState());
    // 199 characters plus the suffix do not fit in 260 bytes: cut, never overrun.
    std::string expected = c.expected.substr(0, kOutputPathBytes - 1);
    EXPECT_EQ(expected, g_output_path);
    // The next pass has to load afresh, because the path is worked out from the registry during
    // LoadState.
    UnloadState();
  }
}

TEST_F(LoadStateTest, NonStringDirPathCountsAsNotRead) {
  // The value has the right name but is a number, so only its type can make the load fall back.
  test_support::SetRegistryDword(kHostKey, "DirPath", 12345);
  ASSERT_TRUE(LoadState());
  EXPECT_STREQ("C:\\Ruutix.tmp", g_output_path);
}

TEST_F(LoadStateTest, OtherValuesOfTheKeyDoNotCount) {
  test_support::SetRegistryString(kHostKey, "Other", "D:\\Elsewhere");
  ASSERT_TRUE(LoadState());
  EXPECT_STREQ("C:\\Ruutix.tmp", g_output_path);
}

TEST_F(LoadStateTest, SiteHostFromRegistryOrDefault) {
  ASSERT_TRUE(LoadState());
  EXPECT_STREQ(RUUTIX_DEFAULT_SITE_HOST, g_site_host);
  // The new host shows only after another load, so the state is taken down before the registry
  // changes.
  UnloadState();
  test_support::SetRegistryString("Software\\Ruutix", "SiteHost", "listings.example:8081");
  ASSERT_TRUE(LoadState());
  EXPECT_STREQ("listings.example:8081", g_site_host);
}

TEST_F(LoadStateTest, SiteHostThatIsNoHostGivesTheDefault) {
  // A host of up to 255 characters with an optional port 1-65535 is taken;
  // anything else is ignored for the built-in site.
  std::string longest = std::string(249, 'a') + ":65535";
  struct Case {
    std::string value;
    bool taken;
  } cases[] = {
      {"tvopas.example.com", true},
      {"listings.example.org:8080", true},
      {"127.000.000.001:12345", true},
      {"site-1.EXAMPLE:1", true},
      {longest, true},
      {std::string(255, 'h'), true},
      {std::string(256, 'h'), false},
      {std::string(2000, 'h'), false},
      {"", false},
      {"site:0", false},
      {"site:65536", false},
      {"site:", false},
      {":8080", false},
      {"site:80:80", false},
      {"site:8o", false},
      {"http://site", false},
      {"site/tvopas", false},
      {"si te", false},
      {"site\r\nX-A: b", false},
      {"site\xe4", false},
  };
  for (const Case& c : cases) {
    // Only the first 40 characters go into the trace, or the case of 2000 would flood a failure
    // message.
    SCOPED_TRACE(c.value.substr(0, 40));
    // On the first pass nothing has been loaded yet, so this also calls UnloadState on a state
    // that is not there.
    UnloadState();
    test_support::SetRegistryString("Software\\Ruutix", "SiteHost", c.value.c_str());
    ASSERT_TRUE(LoadState());
    // A refused value is replaced whole by the default; no usable part of it, such as the "site"
    // of "site:0", is kept.
    EXPECT_STREQ(c.taken ? c.value.c_str() : RUUTIX_DEFAULT_SITE_HOST, g_site_host);
  }
}

TEST_F(LoadStateTest, SlotsAndBuffersAtLoad) {
  ASSERT_TRUE(LoadState());
  // This loop starts at 0, so it covers the position below the first channel as well.
  for (int p = 0; p < kChannelPositions; ++p) {
    EXPECT_EQ(-1, g_slots.LastPercent[p].load());  // answers "0"
    EXPECT_EQ(0, g_slots.Ready[p].load());
    EXPECT_EQ(0, g_slots.StartTime[p]);
    EXPECT_EQ(0, g_slots.EndTime[p]);
    EXPECT_TRUE(g_slots.Record[p].empty());
  }
  EXPECT_STREQ("0", g_buffers.NotFoundText);
  EXPECT_STREQ("", g_buffers.ResultText);
  EXPECT_EQ(0u, g_last_fetch);
  // The interval starts at the six hours used after a good refresh.
  EXPECT_EQ(360, g_refresh_minutes);
  for (int i = 0; i < kPageCount; ++i) {
    EXPECT_EQ(0, g_page_needed[i]);
    EXPECT_EQ(kPageChannelCounts[i], g_buffers.PageChannelCount[i]);
  }
}

}  // namespace
}  // namespace ruutix
