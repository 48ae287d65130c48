// UTC to local wall time and the expanding registry read, in both builds.
// The driver runs this program with TZ=Europe/Helsinki and TWINS_HOME set.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "platform/local_time.h"
#include "platform/registry.h"
#include "tests/support/registry_fixture.h"

namespace {

// Runs the platform calls over fixed tables and compares the return value as well as what is left
// in the output. The expected times hold only under Helsinki's clock rules. The registry tests
// share one key: each clears the test registry, stores its values through the fixture, reads them
// back by name and clears again, so neither depends on the other.
TEST(LocalTime, HelsinkiAroundBothChangesOfTheClock) {
  struct Case {
    // Local time is UTC plus two hours in winter and three in summer: 1711846799 is 00:59:59 UTC
    // and gives 02:59:59, and one second more gives 04:00:00.
    int64_t utc;
    platform::LocalDateTime local;
  } cases[] = {
      {1711846799, {2024, 3, 31, 2, 59, 59}},   // the last second of winter time
      {1711846800, {2024, 3, 31, 4, 0, 0}},     // 01:00 UTC: the clock jumps to 04:00
      {1729990799, {2024, 10, 27, 3, 59, 59}},  // the last second of summer time
      {1729990800, {2024, 10, 27, 3, 0, 0}},    // the hour 03:00-04:00 again
      {1735689600, {2025, 1, 1, 2, 0, 0}},
      {1751328000, {2025, 7, 1, 3, 0, 0}},
      {0, {1970, 1, 1, 2, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utc);
    platform::LocalDateTime got{};
    ASSERT_TRUE(platform::UtcToLocalWallTime(c.utc, &got));
    EXPECT_EQ(c.local.year, got.year);
    EXPECT_EQ(c.local.month, got.month);
    EXPECT_EQ(c.local.day, got.day);
    EXPECT_EQ(c.local.hour, got.hour);
    EXPECT_EQ(c.local.minute, got.minute);
    EXPECT_EQ(c.local.second, got.second);
  }
}

TEST(LocalTime, OutsideTheSystemsRangeIsRefused) {
  platform::LocalDateTime kept{1, 2, 3, 4, 5, 6};
  // Either end of int64_t lies some 292 thousand million years from 1970, more than a 32-bit year
  // can hold.
  EXPECT_FALSE(platform::UtcToLocalWallTime(INT64_MAX, &kept));
  EXPECT_FALSE(platform::UtcToLocalWallTime(INT64_MIN, &kept));
  EXPECT_EQ(1, kept.year);
}

const char kKey[] = "Software\\Ruutix";

TEST(Registry, ExpandedRead) {
  const char* home = getenv("TWINS_HOME");
  // std::string(home) below needs a non-null pointer, so the test ends here without the variable.
  ASSERT_TRUE(home);
  test_support::ClearTestRegistry();
  test_support::SetRegistryExpandString(kKey, "Expanded", "%TWINS_HOME%\\tv.xml");
  // A name that is not set stays in the text with its percent signs, and so does a lone percent
  // sign.
  test_support::SetRegistryExpandString(kKey, "Unset", "%TWINS_NOT_SET%\\a%b");
  // The same text as "Expanded" under the plain string type: the stored type decides on expansion,
  // not the percent signs.
  test_support::SetRegistryString(kKey, "Plain", "%TWINS_HOME%\\tv.xml");
  test_support::SetRegistryDword(kKey, "Number", 7);
  struct Case {
    const char* name;
    size_t capacity;
    bool ok;
    std::string expanded;  // ReadUserRegistryExpandedString
    std::string stored;    // ReadUserRegistryString
  } cases[] = {
      {"Expanded", 256, true, std::string(home) + "\\tv.xml", "%TWINS_HOME%\\tv.xml"},
      {"Unset", 256, true, "%TWINS_NOT_SET%\\a%b", "%TWINS_NOT_SET%\\a%b"},
      {"Plain", 256, true, "%TWINS_HOME%\\tv.xml", "%TWINS_HOME%\\tv.xml"},
      {"Number", 256, false, "", ""},
      {"Missing", 256, false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from "x" shows whether a failed expanded read empties the buffer.
    char out[256] = "x";
    EXPECT_EQ(c.ok, platform::ReadUserRegistryExpandedString(kKey, c.name, out, c.capacity));
    EXPECT_EQ(c.expanded, out);
    EXPECT_EQ(c.ok, platform::ReadUserRegistryString(kKey, c.name, out, c.capacity));
    EXPECT_EQ(c.stored, out);
  }
  // The expanded text must fit with its zero; the stored one is shorter.
  std::string expanded = std::string(home) + "\\tv.xml";
  char out[256];
  // With a home of 10 characters the text has 17, so 18 bytes are enough and 17 are refused.
  EXPECT_TRUE(platform::ReadUserRegistryExpandedString(kKey, "Expanded", out,
                                                       expanded.size() + 1));
  EXPECT_FALSE(platform::ReadUserRegistryExpandedString(kKey, "Expanded", out,
                                                        expanded.size()));
  // The read before left the whole text in out, so a refused read must clear it.
  EXPECT_STREQ("", out);
  test_support::ClearTestRegistry();
}

TEST(Registry, MultiStringRead) {
  test_support::ClearTestRegistry();
  test_support::SetRegistryMultiString(kKey, "List", {"C:\\tv.xml", "http://a.example/b"});
  test_support::SetRegistryMultiString(kKey, "Gap", {"a", "", "b"});
  test_support::SetRegistryMultiString(kKey, "None", {});
  test_support::SetRegistryString(kKey, "Plain", "C:\\tv.xml");
  // 9 + 1 + 18 + 1 + 1 = 30 bytes; without the length the string would end at the first zero.
  const std::string list("C:\\tv.xml\0http://a.example/b\0\0", 30);
  struct Case {
    const char* name;
    size_t capacity;
    bool ok;
    std::string texts;  // with their zeros and the list's last one
  } cases[] = {
      {"List", 256, true, list},
      {"List", list.size(), true, list},        // just fits
      {"List", list.size() - 1, false, std::string(2, '\0')},
      {"Gap", 256, true, std::string("a\0\0", 3)},  // an empty text ends the list
      {"None", 256, true, std::string(2, '\0')},
      {"Plain", 256, false, std::string(2, '\0')},  // a REG_SZ is no list
      {"Missing", 256, false, std::string(2, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(c.capacity));
    char out[256];
    // Filled with 'x' so that the zeros expected after a failure must come from the read itself.
    memset(out, 'x', sizeof out);
    EXPECT_EQ(c.ok, platform::ReadUserRegistryMultiString(kKey, c.name, out, c.capacity));
    EXPECT_EQ(c.texts, std::string(out, c.texts.size()));
  }
  // A REG_MULTI_SZ is no string either.
  char out[256];
  EXPECT_FALSE(platform::ReadUserRegistryExpandedString(kKey, "List", out, sizeof out));
  test_support::ClearTestRegistry();
}

}  // namespace
