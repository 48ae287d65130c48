// The start state and the three data functions on the instance's own
// clock: what each returns for its parameters, before and after start and
// stop, across midnight, and that the host's texts are left as they were.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kalendo/almanac.h"
#include "platform/clock.h"
#include "tests/kalendo/cp1252.h"

namespace kalendo {
namespace {

using kalendo_test::Cp1252;

// The clock's local reading is the LocalDateTime its context points to.
platform::LocalDateTime FakeLocalNow(void* now) {
  // Read through the pointer at each call, so a later SetClock shows in the next answer without
  // making a new instance.
  return *static_cast<platform::LocalDateTime*>(now);
}

// Each case has an instance of its own, as loaded, on the set clock.
class AlmanacTest : public ::testing::Test {
 protected:
  // On 2 January both name lists have entries: "Aapeli, Gert" and "Gerhard".
  void SetUp() override { SetClock(2024, 1, 2); }

  void SetClock(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
    now_ = platform::LocalDateTime{year, month, day, hour, minute, second};
  }

  // Declared before almanac_, whose clock holds its address: members are initialised in this order
  // and destroyed in reverse, so the reading outlives the instance.
  platform::LocalDateTime now_ = {};
  // Only the local time is set by the tests; the UTC reading stays the system's.
  std::unique_ptr<Almanac> almanac_ = std::make_unique<Almanac>(
      platform::Clock{platform::SystemClock().utc_now, &FakeLocalNow, &now_});
};

TEST_F(AlmanacTest, NothingBeforeTheFirstStart) {
  EXPECT_STREQ("", almanac_->NameDay("K", "K", " / "));
  // 6 December is both a holiday and a flag day, so the empty answers below come from the missing
  // start, not from the date.
  SetClock(2024, 12, 6);
  EXPECT_STREQ("", almanac_->Holiday("K"));
  EXPECT_STREQ("", almanac_->Flag("flag.gif"));
}

TEST_F(AlmanacTest, StartsCountAndRebuildForTheYearOfTheCall) {
  SetClock(2024, 3, 31);
  EXPECT_EQ(1, almanac_->StartUp());
  EXPECT_EQ(Cp1252("Pääsiäispäivä."), almanac_->Holiday("K"));
  SetClock(2025, 3, 31);
  // A new year without a new start: the data call builds 2025's table, in
  // which 31 March is an ordinary Monday, and counts no start.
  EXPECT_EQ("", std::string(almanac_->Holiday("K")));
  EXPECT_EQ(2025, almanac_->Today().year);
  // The second start gives 2 although the table was already rebuilt once by the data call above; a
  // stop does not reset the count either, so the start after it gives 3.
  EXPECT_EQ(2, almanac_->StartUp());
  SetClock(2025, 4, 20);
  EXPECT_EQ(Cp1252("Pääsiäispäivä."), almanac_->Holiday("K"));
  EXPECT_EQ(0, almanac_->ShutDown());
  EXPECT_EQ(3, almanac_->StartUp());
}

TEST_F(AlmanacTest, NameDaySwitchesAndSeparators) {
  struct Case {
    const char* finnish;
    const char* swedish;
    const char* separator;
    const char* expected;
  };
  // "K", "k" and "1" ask for a list, "E", "e" and "0" leave it out. Any other text in either
  // switch brings both lists, even beside a clear "E": "yes" with "E" still gives Gerhard. The
  // separator appears only when both lists are asked for, and exactly "0" stands for a line break.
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
  almanac_->StartUp();
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, std::string(almanac_->NameDay(c.finnish, c.swedish, c.separator)))
        << "'" << c.finnish << "' '" << c.swedish << "' '" << c.separator << "'";
  }
}

TEST_F(AlmanacTest, DaysWithoutNames) {
  const int days[][2] = {{1, 1}, {2, 29}, {12, 25}};
  almanac_->StartUp();
  for (const auto& d : days) {
    SetClock(2024, d[0], d[1]);
    // With both lists asked for, the separator stays even between two empty lists; with one list
    // nothing is left.
    EXPECT_STREQ(" / ", almanac_->NameDay("K", "K", " / ")) << d[0] << "-" << d[1];
    EXPECT_STREQ("", almanac_->NameDay("K", "E", " / ")) << d[0] << "-" << d[1];
  }
}

TEST_F(AlmanacTest, StopSilencesOnlyTheNames) {
  SetClock(2024, 12, 6);
  almanac_->StartUp();
  almanac_->ShutDown();
  EXPECT_STREQ("", almanac_->NameDay("K", "K", " / "));
  EXPECT_EQ(Cp1252("Itsenäisyyspäivä."), almanac_->Holiday("K"));
  EXPECT_STREQ("flag.gif", almanac_->Flag("flag.gif"));
}

TEST_F(AlmanacTest, HolidayRedSwitch) {
  struct Case {
    int month, day;
    const char* red_switch;
    const char* expected;  // UTF-8 here
  };
  // The full stop marks a red day and is added only for exactly "K" or "k". Christmas Eve and
  // Svenska dagen have names but are not red, so they get none even with "K".
  const Case cases[] = {
      {12, 6, "K", "Itsenäisyyspäivä."},      {12, 6, "k", "Itsenäisyyspäivä."},
      {12, 6, "E", "Itsenäisyyspäivä"},       {12, 6, "", "Itsenäisyyspäivä"},
      {12, 6, "KK", "Itsenäisyyspäivä"},      {12, 6, "K ", "Itsenäisyyspäivä"},
      {12, 24, "K", "Jouluaatto"},            {6, 16, "K", ""},  // ordinary Sunday
      {6, 15, "K", ""},                       {11, 6, "K", "Svenska dagen"},
      {11, 2, "K", "Pyhäinpäivä."},
  };
  SetClock(2024, 1, 1);
  almanac_->StartUp();
  for (const Case& c : cases) {
    SetClock(2024, c.month, c.day);
    EXPECT_EQ(Cp1252(c.expected), almanac_->Holiday(c.red_switch))
        << c.month << "-" << c.day << " '" << c.red_switch << "'";
  }
  // In 2020 All Saints' Day, a Saturday from 31 October to 6 November, falls on its earliest date,
  // in October instead of November.
  SetClock(2020, 1, 1);
  almanac_->StartUp();
  SetClock(2020, 10, 31);
  EXPECT_EQ(Cp1252("Pyhäinpäivä."), almanac_->Holiday("K"))
      << "All Saints' on 31 October is red";
}

TEST_F(AlmanacTest, FlagIsALibraryCopyOfThePath) {
  // A writable array, so the host's text can be changed after the call to show whether the answer
  // moves with it.
  char path[] = "C:\\Desk\\plugins\\flag.gif";
  almanac_->StartUp();
  SetClock(2024, 6, 4);
  const char* shown = almanac_->Flag(path);
  EXPECT_STREQ(path, shown);
  // Compares the two addresses, not the texts, which the line before found equal.
  EXPECT_NE(path, shown);
  path[0] = 'D';
  EXPECT_EQ('C', shown[0]) << "the result must not alias the host's text";
  SetClock(2024, 6, 5);
  EXPECT_STREQ("", almanac_->Flag(path));
  SetClock(2024, 6, 4);
  EXPECT_STREQ("", almanac_->Flag(""));
}

TEST_F(AlmanacTest, AnswersLongerThanAPathAreEmpty) {
  SetClock(2024, 12, 6);
  almanac_->StartUp();
  const std::string longest(32767, 'p');  // the longest Windows path
  const std::string longer(32768, 'p');
  EXPECT_EQ(longest, almanac_->Flag(longest.c_str()));
  EXPECT_STREQ("", almanac_->Flag(longer.c_str()));
  // The path limit does not bind a name-day answer as a whole: a separator of 32,767 characters
  // comes back complete with the names on both sides.
  EXPECT_EQ(Cp1252("Niilo, Niko, Niki, Nikolas, Niklas, Nikolai, Niila") + longest + "Nils",
            almanac_->NameDay("K", "K", longest.c_str()));
  // The separator alone is 2 * kNamesBytes longer than the path just refused, so the answer is too
  // long whatever names the day has.
  const std::string past_the_answer(2 * kNamesBytes + 32768, 's');
  EXPECT_STREQ("", almanac_->NameDay("K", "K", past_the_answer.c_str()));
}

TEST_F(AlmanacTest, HostTextsAreNotUpperCasedInPlace) {
  // Lower case on purpose: switches upper-cased in the caller's memory would read "K" and "E"
  // afterwards.
  char finnish[] = "k";
  char swedish[] = "e";
  char red[] = "k";
  SetClock(2024, 12, 6);
  almanac_->StartUp();
  almanac_->NameDay(finnish, swedish, " ");
  almanac_->Holiday(red);
  EXPECT_STREQ("k", finnish);
  EXPECT_STREQ("e", swedish);
  EXPECT_STREQ("k", red);
}

TEST_F(AlmanacTest, EachCallReadsTheClockAfresh) {
  SetClock(2024, 12, 5, 23, 59, 59);
  almanac_->StartUp();
  EXPECT_STREQ("", almanac_->Holiday("K"));
  EXPECT_STREQ("", almanac_->Flag("f"));
  EXPECT_EQ(Cp1252("Selma"), almanac_->NameDay("K", "E", ""));
  // One second later and with no new start between, all three functions must answer for the new
  // day.
  SetClock(2024, 12, 6, 0, 0, 0);
  EXPECT_EQ(Cp1252("Itsenäisyyspäivä."), almanac_->Holiday("K"));
  EXPECT_STREQ("f", almanac_->Flag("f"));
  EXPECT_EQ(Cp1252("Niilo, Niko, Niki, Nikolas, Niklas, Nikolai, Niila"),
            almanac_->NameDay("K", "E", ""));
}

}  // namespace
}  // namespace kalendo
