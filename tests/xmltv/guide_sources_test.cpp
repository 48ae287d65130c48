// Several guide sources in one listing: the entries of the XmltvSource
// value in both of its forms (a string with "|", a REG_MULTI_SZ) through
// the registry and the load step, and refreshes where a channel is in two
// sources or a source fails.
#include <stdio.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "ruutix/listing/load_listing.h"
#include "ruutix/xmltv/guide_settings.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/ruutix_listing.h"

namespace {

using Texts = std::vector<std::string>;

const char kKey[] = "Software\\Ruutix";

TEST(GuideSources, EntriesOfTheValue) {
  Texts ten;
  for (int i = 0; i < 10; ++i) ten.push_back("g" + std::to_string(i) + ".xml");
  std::string ten_value;
  for (const std::string& t : ten) ten_value += (ten_value.empty() ? "" : "|") + t;
  const struct {
    std::string value;
    Texts sources, ignored, past_cap;
    const char* note;
  } cases[] = {
      {"C:\\tv.xml", {"C:\\tv.xml"}, {}, {}, "one source, as it stands"},
      {" C:\\tv.xml ", {" C:\\tv.xml "}, {}, {}, "one source keeps its blanks"},
      {"C:\\tv.xml | https://a.example/g.xml.gz",
       {"C:\\tv.xml", "https://a.example/g.xml.gz"}, {}, {}, "blanks next to a bar dropped"},
      {"a.xml||  |b.xml|", {"a.xml", "b.xml"}, {}, {}, "blank entries left out"},
      {"ftp://a.example/g.xml|b.xml", {"b.xml"}, {"ftp://a.example/g.xml"}, {},
       "an entry that names no guide is not read, the others are"},
      {"ftp://a.example/g.xml", {}, {"ftp://a.example/g.xml"}, {}, "none: the site"},
      {"   ", {}, {"   "}, {}, "blanks alone, as one value: no source"},
      {"", {}, {}, {}, "empty"},
      {ten_value, Texts(ten.begin(), ten.begin() + 8), {}, Texts(ten.begin() + 8, ten.end()),
       "past the cap"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    ruutix::GuideSettings settings;
    ruutix::TakeGuideSources(ruutix::SplitGuideSources(c.value), &settings);
    EXPECT_EQ(c.sources, settings.sources);
    EXPECT_EQ(c.ignored, settings.ignored_sources);
    EXPECT_EQ(c.past_cap, settings.sources_past_cap);
    EXPECT_EQ(!c.sources.empty(), settings.on);
  }
}

// 2026-03-28 21:00 in Helsinki, 19:00 UTC; winter time (+2) all evening.
uint64_t UtcNow(void*) { return platform::FileTimeOfUnixSeconds(1774724400); }
platform::LocalDateTime LocalNow(void*) { return {2026, 3, 28, 21, 0, 0}; }
bool WinterTime(void*, int64_t utc, platform::LocalDateTime* local) {
  const int64_t t = utc - 1774656000 + 2 * 3600;  // seconds from 2026-03-28 00:00 local
  *local = {2026, 3, 28 + static_cast<int>(t / 86400), static_cast<int>(t % 86400 / 3600),
            static_cast<int>(t % 3600 / 60), 0};
  return true;
}

std::string Programme(const char* channel, const char* start, const char* stop,
                      const std::string& title) {
  return std::string("<programme start=\"20260328") + start + "00\" stop=\"20260328" + stop +
         "00\" channel=\"" + channel + "\"><title>" + title + "</title></programme>\n";
}

// The national guide: [yle1] on air; [mtv3] with programmes that have ended.
std::string National(const std::string& name) {
  return "<tv>\n" + Programme("YleTV1.fi", "1830", "1930", name + " uutiset") +
         Programme("YleTV1.fi", "1930", "2030", name + " elokuva") +
         Programme("MTV3.fi", "1000", "1100", name + " aamu") + "</tv>\n";
}

// The regional guide: [mtv3] on air, and [yle1] too.
std::string Regional(const std::string& name) {
  return "<tv>\n" + Programme("MTV3.fi", "1845", "1945", name + " sarja") +
         Programme("YleTV1.fi", "1800", "2000", name + " alue") + "</tv>\n";
}

std::string Yle1Rows(const std::string& name) {
  return "20:30 " + name + " uutiset%b21:30 " + name + " elokuva%b";
}
std::string Mtv3Rows(const std::string& name) { return "20:45 " + name + " sarja%b21:45 -%b"; }

std::string Path(const char* name) { return testing::TempDir() + name; }

void Write(const char* name, const std::string& bytes) {
  std::string path = Path(name);
  remove(path.c_str());
  if (bytes.empty()) return;  // none: the source cannot be opened
  FILE* f = fopen(path.c_str(), "wb");
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

// A channel in both sources takes the first with a programme on air or to
// come; a source that fails keeps the rows of the channels it fed, the
// other source's change, and the next refresh comes in 15 minutes. Both
// forms of the setting, through the registry (under Wine the real one).
TEST(GuideSources, PrecedenceAndAFailingSource) {
  const std::string a = Path("national.xml"), b = Path("regional.xml");
  const struct {
    std::string national, regional;  // "" for a missing file
    std::string shown;
    int minutes;
    const char* note;
  } steps[] = {
      {National("A1"), Regional("B1"), Yle1Rows("A1") + "#" + Mtv3Rows("B1"), 360,
       "[yle1] from the first source, [mtv3] from the second (the first's have ended)"},
      {National("A2"), "", Yle1Rows("A2") + "#" + Mtv3Rows("B1"), 15,
       "the second fails: [mtv3] keeps its rows, [yle1] changes"},
      {National("A2"), Regional("B2"), Yle1Rows("A2") + "#" + Mtv3Rows("B2"), 360,
       "the second read again"},
      {"no guide", Regional("B3"), Yle1Rows("A2") + "#" + Mtv3Rows("B3"), 15,
       "the first fails: [yle1] keeps its rows, though the second has [yle1]"},
      {"", "", Yle1Rows("A2") + "#" + Mtv3Rows("B3"), 15, "both fail: every record as it was"},
  };
  const struct {
    const char* form;
    void (*set)(const std::string& a, const std::string& b);
  } forms[] = {
      {"a string with |",
       [](const std::string& a, const std::string& b) {
         test_support::SetRegistryString(kKey, "XmltvSource", a + " | " + b);
       }},
      {"REG_MULTI_SZ",
       [](const std::string& a, const std::string& b) {
         test_support::SetRegistryMultiString(kKey, "XmltvSource", {a, " ", b});
       }},
  };
  for (const auto& form : forms) {
    SCOPED_TRACE(form.form);
    test_support::ClearTestRegistry();
    form.set(a, b);
    ruutix::LoadSettings load = ruutix::ReadLoadSettings();
    EXPECT_EQ(Texts({a, b}), load.guide.sources);
    auto listing = ruutix::MakeLoadedListing(load, {&UtcNow, &LocalNow, nullptr});
    ASSERT_TRUE(listing && listing->guide);
    listing->guide->to_local = {&WinterTime, nullptr};
    for (const auto& step : steps) {
      SCOPED_TRACE(step.note);
      Write("national.xml", step.national);
      Write("regional.xml", step.regional);
      listing->refresh_gate.MakeDue();
      listing->format.ForgetLastMinute();
      EXPECT_EQ(step.shown, listing->Run("2", "e", "e", "", "[yle1]#[mtv3]"));
      EXPECT_EQ(step.minutes, listing->refresh_gate.interval_minutes());
    }
  }
  test_support::ClearTestRegistry();
}

}  // namespace
