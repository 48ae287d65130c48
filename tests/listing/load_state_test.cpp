// What an instance made at load does with the registry as the front reads
// it: where the output file goes ("DirPath"), which site the pages come from
// ("SiteHost"), and how a fresh instance answers before its first pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "ruutix/format/output_file.h"
#include "ruutix/http/http_client.h"
#include "ruutix/listing/channels.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/ruutix_listing.h"

namespace ruutix {
namespace {

const char kHostKey[] = "Software\\Serious Samurize\\General";
const char kSiteKey[] = "Software\\Ruutix";
const char kNoListing[] = "VIRHE: Ohjelmatietoja ei kyetty hakemaan";

// Every page fails; the URLs asked for are kept in `asked`, a
// std::vector<std::string>.
FetchResult RefusePage(void* asked, const char* url, char*, size_t, size_t*) {
  static_cast<std::vector<std::string>*>(asked)->push_back(url);
  return FetchResult::kFailed;
}

// 2 March 2008, 21:00 (a time far from 0, as any real clock is).
uint64_t TestUtc(void*) { return 128489940000000000ULL; }
platform::LocalDateTime TestLocal(void*) { return {2008, 3, 2, 21, 0, 0}; }

std::unique_ptr<test_support::RuutixListing> Loaded(std::vector<std::string>* asked) {
  auto listing = test_support::MakeListingFromRegistry();
  listing->fetcher = {&RefusePage, asked};
  listing->clock = {&TestUtc, &TestLocal, nullptr};
  return listing;
}

// The path named by a file output report, "" when the text is no report.
std::string ReportedPath(const std::string& report) {
  const std::string failed = "Tiedostovirhe: ", written = "Tiedosto ";
  const std::string at = " kirjoitettu klo. 21:00";
  if (report.compare(0, failed.size(), failed) == 0) return report.substr(failed.size());
  if (report.compare(0, written.size(), written) == 0 && report.size() > at.size() &&
      report.compare(report.size() - at.size(), at.size(), at) == 0)
    return report.substr(written.size(), report.size() - written.size() - at.size());
  return "";
}

// The output path a loaded instance reports, with file output on and a
// layout of no channel.
std::string OutputPathInUse() {
  std::vector<std::string> asked;
  return ReportedPath(Loaded(&asked)->Run("3", "k", "e", "", "plain"));
}

class LoadStateTest : public ::testing::Test {
 protected:
  void SetUp() override { test_support::ClearTestRegistry(); }
  void TearDown() override { test_support::ClearTestRegistry(); }
};

TEST_F(LoadStateTest, OutputPathFromDirPath) {
  struct Case {
    const char* note;
    std::string dir_path;  // "" here means: no key at all
    std::string expected;
  };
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
    test_support::ClearTestRegistry();
    if (!c.dir_path.empty()) test_support::SetRegistryString(kHostKey, "DirPath", c.dir_path);
    // 199 characters plus the suffix do not fit in 260 bytes: cut, never overrun.
    EXPECT_EQ(c.expected.substr(0, kOutputPathBytes - 1), OutputPathInUse());
  }
}

TEST_F(LoadStateTest, NonStringDirPathCountsAsNotRead) {
  test_support::SetRegistryDword(kHostKey, "DirPath", 12345);
  EXPECT_EQ("C:\\Ruutix.tmp", OutputPathInUse());
}

TEST_F(LoadStateTest, OtherValuesOfTheKeyDoNotCount) {
  test_support::SetRegistryString(kHostKey, "Other", "D:\\Elsewhere");
  EXPECT_EQ("C:\\Ruutix.tmp", OutputPathInUse());
}

// The host of the first page asked for by a loaded instance's first call.
std::string SiteAskedFor() {
  std::vector<std::string> asked;
  Loaded(&asked)->Run("3", "e", "e", "", "[yle1]");
  const std::string prefix = "http://", path = "/tvopas/?pg=1&vw=channels&sh=all";
  if (asked.empty()) return "(nothing asked for)";
  const std::string url = asked[0];
  if (url.compare(0, prefix.size(), prefix) != 0 || url.size() < prefix.size() + path.size() ||
      url.compare(url.size() - path.size(), path.size(), path) != 0)
    return "(other URL) " + url;
  return url.substr(prefix.size(), url.size() - prefix.size() - path.size());
}

TEST_F(LoadStateTest, SiteHostFromRegistryOrDefault) {
  EXPECT_EQ(RUUTIX_DEFAULT_SITE_HOST, SiteAskedFor());
  test_support::SetRegistryString(kSiteKey, "SiteHost", "listings.example:8081");
  EXPECT_EQ("listings.example:8081", SiteAskedFor());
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
    SCOPED_TRACE(c.value.substr(0, 40));
    test_support::SetRegistryString(kSiteKey, "SiteHost", c.value.c_str());
    EXPECT_EQ(c.taken ? c.value : RUUTIX_DEFAULT_SITE_HOST, SiteAskedFor());
  }
}

TEST_F(LoadStateTest, AFreshInstanceBeforeAndAtItsFirstCall) {
  std::vector<std::string> asked;
  auto listing = Loaded(&asked);
  // No percentage yet for any channel, nor for an unknown tag.
  for (int p = 1; p <= kLastPosition; ++p)
    EXPECT_STREQ("0", listing->Progress(kChannelTable[p])) << kChannelTable[p];
  EXPECT_STREQ("0", listing->Progress("[foo]"));

  // The first call refreshes at once: every page of the layout, three
  // tries each; no record, so the error text, and 15 minutes to the next.
  EXPECT_STREQ(kNoListing, listing->Run("3", "e", "e", "", "[yle1][canal+hd]"));
  ASSERT_EQ(6u, asked.size());
  EXPECT_NE(std::string::npos, asked[0].find("pg=1&"));
  EXPECT_NE(std::string::npos, asked[3].find("pg=8&"));
  EXPECT_EQ(15, listing->refresh_gate.interval_minutes());
  // A stopped pass leaves no slot ready.
  EXPECT_STREQ("0", listing->Progress("[yle1]"));
}

}  // namespace
}  // namespace ruutix
