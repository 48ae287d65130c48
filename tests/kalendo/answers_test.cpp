// The start state and the three data functions on a set clock: what each
// returns for its parameters, before and after start and stop, across
// midnight, and that the host's texts are left as they were.
#include <gtest/gtest.h>

#include <string>

#include "kalendo/answers.h"
#include "kalendo/current_date.h"
#include "kalendo/year_table.h"
#include "platform/clock.h"
#include "tests/kalendo/cp1252.h"

namespace kalendo {
namespace {

using kalendo_test::Cp1252;

// SetClock writes this value and FakeLocalNow, installed by SetUp, hands it out, so a test moves
// the date just by calling SetClock between two library calls.
platform::LocalDateTime g_now;
platform::LocalDateTime FakeLocalNow() { return g_now; }

void SetClock(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
  g_now = platform::LocalDateTime{year, month, day, hour, minute, second};
}

class AnswersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The table, Started, StartCount and TableYear are globals that outlive a test, so each is put
    // back by hand. A StartCount left over from an earlier test would make the first StartUp()
    // return something other than 1.
    for (auto& month : YearTable)
      for (TNewDay& record : month) record = TNewDay{};  // as loaded
    Started = false;
    StartCount = 0;
    TableYear = 0;
    platform::OverrideClock(nullptr, FakeLocalNow);
    // 2 January has names in both lists, so the name-day tests can use this default date without
    // setting one.
    SetClock(2024, 1, 2);
  }
  void TearDown() override { platform::OverrideClock(nullptr, nullptr); }
};

TEST_F(AnswersTest, NothingBeforeTheFirstStart) {
  EXPECT_STREQ("", NameDayText("K", "K", " / "));
  // 6 December has both a holiday text and a flag once the table is built, so empty answers here
  // come from the missing start and not from the date.
  SetClock(2024, 12, 6);
  EXPECT_STREQ("", HolidayText("K"));
  EXPECT_STREQ("", FlagText("flag.gif"));
}

TEST_F(AnswersTest, StartsCountAndRebuildForTheYearOfTheCall) {
  // Easter Sunday is 31 March in 2024 and 20 April in 2025, so asking for 31 March in both years
  // tells a rebuilt table from a stale one.
  SetClock(2024, 3, 31);
  EXPECT_EQ(1, StartUp());
  EXPECT_EQ(2024, CurYear);
  EXPECT_EQ(Cp1252("Pääsiäispäivä."), HolidayText("K"));
  SetClock(2025, 3, 31);
  // A new year without a new start: the data call builds 2025's table, in
  // which 31 March is an ordinary Monday, and counts no start.
  EXPECT_EQ("", std::string(HolidayText("K")));
  EXPECT_EQ(2025, TableYear);
  EXPECT_EQ(1, StartCount);
  EXPECT_EQ(2, StartUp());
  SetClock(2025, 4, 20);
  EXPECT_EQ(Cp1252("Pääsiäispäivä."), HolidayText("K"));
  // Stopping does not reset the count: the next start gives 3, not 1.
  EXPECT_EQ(0, ShutDown());
  EXPECT_EQ(3, StartUp());
}

TEST_F(AnswersTest, NameDaySwitchesAndSeparators) {
  struct Case {
    const char* finnish;
    const char* swedish;
    const char* separator;
    const char* expected;
  };
  // K or 1 means yes and E or 0 means no, in either case for the letters and with no trimming of
  // spaces. If one switch is neither, the other is overruled too: "yes" with "E" still shows
  // Gerhard. Only a separator of exactly "0" becomes a line break.
  const Case cases[] = {
      {"K", "K", " / ", "Aapeli, Gert / Gerhard"},
      {"k", "e", " / ", "Aapeli, Gert"},
      {"0", "1", " / ", "Gerhard"},
      {"E", "E", " / ", ""},
      {"K", "K", "0", "Aapeli, Gert\r\nGerhard"},
      {"K", "K", "0 ", "Aapeli, Gert0 Gerhard"},  // the offered default is no line break
      {"K", "K", "", "Aapeli, GertGerhard"},
      {"E", "x", "-", "Aapeli, Gert-Gerhard"},  // neither yes nor no: both lists
      {"yes", "E", "-", "Aapeli, Gert-Gerhard"},
      {"", "", "-", "Aapeli, Gert-Gerhard"},
      {" K", "E", "-", "Aapeli, Gert-Gerhard"},
      {"K", "E ", "-", "Aapeli, Gert-Gerhard"},
      {"KK", "E", "-", "Aapeli, Gert-Gerhard"},
  };
  StartUp();
  for (const Case& c : cases) {
    // The std::string makes this compare texts; two plain char pointers would be compared by
    // address.
    EXPECT_EQ(c.expected, std::string(NameDayText(c.finnish, c.swedish, c.separator)))
        << "'" << c.finnish << "' '" << c.swedish << "' '" << c.separator << "'";
  }
}

TEST_F(AnswersTest, DaysWithoutNames) {
  const int days[][2] = {{1, 1}, {2, 29}, {12, 25}};
  StartUp();
  for (const auto& d : days) {
    SetClock(2024, d[0], d[1]);
    // With both lists wanted the separator stays even between two empty lists; with one list
    // wanted, as in the next check, it is left out.
    EXPECT_STREQ(" / ", NameDayText("K", "K", " / ")) << d[0] << "-" << d[1];
    EXPECT_STREQ("", NameDayText("K", "E", " / ")) << d[0] << "-" << d[1];
  }
}

TEST_F(AnswersTest, StopSilencesOnlyTheNames) {
  SetClock(2024, 12, 6);
  StartUp();
  ShutDown();
  EXPECT_STREQ("", NameDayText("K", "K", " / "));
  EXPECT_EQ(Cp1252("Itsenäisyyspäivä."), HolidayText("K"));
  EXPECT_STREQ("flag.gif", FlagText("flag.gif"));
}

TEST_F(AnswersTest, HolidayRedSwitch) {
  struct Case {
    int month, day;
    const char* red_switch;
    const char* expected;  // UTF-8 here
  };
  // The closing full stop marks a red day and needs a switch of exactly K or k. Christmas Eve has
  // a text but is not red, so it gets no full stop, and a Sunday without a text stays empty
  // instead of becoming a lone ".".
  const Case cases[] = {
      {12, 6, "K", "Itsenäisyyspäivä."},      {12, 6, "k", "Itsenäisyyspäivä."},
      {12, 6, "E", "Itsenäisyyspäivä"},       {12, 6, "", "Itsenäisyyspäivä"},
      {12, 6, "KK", "Itsenäisyyspäivä"},      {12, 6, "K ", "Itsenäisyyspäivä"},
      {12, 24, "K", "Jouluaatto"},            {6, 16, "K", ""},  // ordinary Sunday
      {6, 15, "K", ""},                       {11, 6, "K", "Svenska dagen"},
      {11, 2, "K", "Pyhäinpäivä."},
  };
  SetClock(2024, 1, 1);
  StartUp();
  for (const Case& c : cases) {
    SetClock(2024, c.month, c.day);
    EXPECT_EQ(Cp1252(c.expected), HolidayText(c.red_switch))
        << c.month << "-" << c.day << " '" << c.red_switch << "'";
  }
  // 31 October 2020 was a Saturday, the earliest date All Saints' Day can take, so the holiday
  // here falls outside November.
  SetClock(2020, 1, 1);
  StartUp();
  SetClock(2020, 10, 31);
  EXPECT_EQ(Cp1252("Pyhäinpäivä."), HolidayText("K")) << "All Saints' on 31 October is red";
}

TEST_F(AnswersTest, FlagIsALibraryCopyOfThePath) {
  char path[] = "C:\\Desk\\plugins\\flag.gif";
  StartUp();
  SetClock(2024, 6, 4);
  const char* shown = FlagText(path);
  EXPECT_STREQ(path, shown);
  // EXPECT_STREQ above compares the characters, while this compares the addresses: equal text must
  // sit in a different buffer.
  EXPECT_NE(path, shown);
  path[0] = 'D';
  EXPECT_EQ('C', shown[0]) << "the result must not alias the host's text";
  SetClock(2024, 6, 5);
  EXPECT_STREQ("", FlagText(path));
  SetClock(2024, 6, 4);
  // 4 June is a flag day, so the empty answer here comes from the empty path, unlike the one for 5
  // June.
  EXPECT_STREQ("", FlagText(""));
}

TEST_F(AnswersTest, HostTextsAreNotUpperCasedInPlace) {
  // Writable arrays holding lower-case letters, so that upper-casing in place would show up as "K"
  // or "E" in the checks below.
  char finnish[] = "k";
  char swedish[] = "e";
  char red[] = "k";
  SetClock(2024, 12, 6);
  StartUp();
  NameDayText(finnish, swedish, " ");
  HolidayText(red);
  EXPECT_STREQ("k", finnish);
  EXPECT_STREQ("e", swedish);
  EXPECT_STREQ("k", red);
}

TEST_F(AnswersTest, EachCallReadsTheClockAfresh) {
  // One second before midnight; the clock then moves to 6 December with no new StartUp, so a date
  // remembered from the start or from an earlier call would give the old answers.
  SetClock(2024, 12, 5, 23, 59, 59);
  StartUp();
  EXPECT_STREQ("", HolidayText("K"));
  EXPECT_STREQ("", FlagText("f"));
  EXPECT_EQ(Cp1252("Selma"), NameDayText("K", "E", ""));
  SetClock(2024, 12, 6, 0, 0, 0);
  EXPECT_EQ(Cp1252("Itsenäisyyspäivä."), HolidayText("K"));
  EXPECT_STREQ("f", FlagText("f"));
  EXPECT_EQ(Cp1252("Niilo, Niko, Niki, Nikolas, Niklas, Nikolai, Niila"), NameDayText("K", "E", ""));
}

}  // namespace
}  // namespace kalendo
