// The built year: fixed, weekday-anchored and Easter-based days, their
// marks, where they meet, and invariants over every year 1583 to 9999.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "kalendo/calendar.h"
#include "kalendo/movable_feasts.h"
#include "kalendo/year_table.h"
#include "tests/kalendo/cp1252.h"

namespace kalendo {
namespace {

using kalendo_test::Cp1252;

// The table the cases build and read.
YearTable g_table;

// One expected record for a date. The flag and red marks are compared as the exact values 0 and 1,
// and the note shows up only in the trace of a failed row.
struct DayCase {
  uint16_t year;
  int month, day;
  const char* holiday;  // UTF-8 here
  int flag, red;
  const char* note;
};

// Builds the year afresh for each row, so rows may jump between years in any order and none relies
// on the row before. It uses EXPECT, so one wrong row does not hide the others. Afterwards g_table
// holds the year of the last row.
void CheckDays(const std::vector<DayCase>& cases) {
  for (const DayCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day << ": " << c.note);
    BuildYearTable(g_table, c.year);
    const TNewDay& record = g_table[c.month][c.day];
    // The whole text is compared, not a part of it. Where two names meet, a row therefore also
    // fixes their order and the " / " between them, and an empty string requires that the date has
    // no name at all.
    EXPECT_EQ(Cp1252(c.holiday), record.Holiday);
    EXPECT_EQ(c.flag, record.IsFlagDay);
    EXPECT_EQ(c.red, record.IsRedDay);
  }
}

// For days tied to a weekday, the rows pick years at both ends of the span in which the day can
// fall. Mikkelinpäivä is checked on 29 September (2024) and on 5 October (2025), the first and
// last date of a seven-day window, and Pyhäinpäivä on 31 October (2020) and 6 November (2021). An
// error of one day at either end would move the name by a whole week.
TEST(YearTableTest, FixedAndWeekdayAnchoredDays) {
  CheckDays({
      {2024, 1, 1, "Uudenvuodenpäivä", 0, 1, "red, a Monday"},
      {2024, 6, 15, "", 0, 0, "an ordinary Saturday is not red"},
      {2024, 6, 16, "", 0, 1, "an ordinary Sunday is red with no text"},
      {2024, 6, 22, "Juhannuspäivä", 1, 1, "Midsummer Day, a red Saturday"},
      {2023, 2, 5, "J. L. Runebergin päivä / Kynttilänpäivä", 1, 1, "a Sunday"},
      {2024, 2, 4, "Kynttilänpäivä", 0, 1, "Candlemas on its own Sunday"},
      {2024, 5, 12, "J. V. Snellmanin päivä / Äitienpäivä", 1, 1, "Mother's Day"},
      {2024, 5, 19, "Kaatuneiden muistopäivä", 1, 1, "a week after Mother's Day"},
      {2025, 5, 11, "Äitienpäivä", 1, 1, "Mother's Day on 11 May"},
      {2025, 5, 18, "Kaatuneiden muistopäivä", 1, 1, ""},
      {2024, 9, 29, "Mikkelinpäivä", 0, 1, "Michaelmas on 29 September"},
      {2018, 9, 30, "Mikkelinpäivä", 0, 1, "on 30 September"},
      {2017, 10, 1, "Mikkelinpäivä", 0, 1, "on 1 October"},
      {2025, 10, 5, "Mikkelinpäivä", 0, 1, "on 5 October"},
      {2025, 9, 29, "", 0, 0, "and only there"},
      {2020, 10, 31, "Pyhäinpäivä", 0, 1, "All Saints' replaces Halloween and is red"},
      {2026, 10, 31, "Pyhäinpäivä", 0, 1, "also in 2026"},
      {2020, 11, 1, "", 0, 1, "no All Saints' in November then"},
      {2024, 10, 31, "Halloween", 0, 0, ""},
      {2024, 11, 2, "Pyhäinpäivä", 0, 1, "a red Saturday"},
      {2024, 11, 6, "Svenska dagen", 1, 0, "a flag day, not a holiday"},
      {2021, 11, 6, "Svenska dagen / Pyhäinpäivä", 1, 1, "All Saints' on 6 November"},
      {2024, 11, 10, "Isänpäivä", 1, 1, "Father's Day"},
      {2024, 12, 6, "Itsenäisyyspäivä", 1, 1, ""},
      {2024, 12, 24, "Jouluaatto", 0, 0, "Christmas Eve is not red"},
      {2024, 12, 25, "Joulupäivä", 0, 1, ""},
      {2023, 12, 26, "Tapaninpäivä", 0, 1, ""},
      {2024, 2, 29, "Karkauspäivä", 0, 0, "a Thursday in a leap year"},
  });
}

// Apart from 2001, the rows are years in which the day has to give way to Palm Sunday or Easter
// Day, and it then lands a week before Palm Sunday. In 2008 Easter is 23 March and Palm Sunday 16
// March, which gives 9 March; in 2285 Easter is 22 March and Palm Sunday 15 March, which gives 8
// March.
TEST(YearTableTest, AnnunciationDay) {
  CheckDays({
      {2001, 3, 25, "Marian ilmestyspäivä", 0, 1, "on its own Sunday"},
      {2024, 3, 17, "Marian ilmestyspäivä", 0, 1, "off Palm Sunday, 24 March"},
      {2024, 3, 24, "Palmusunnuntai", 0, 1, ""},
      {2008, 3, 9, "Marian ilmestyspäivä", 0, 1, "off Easter Day, 23 March"},
      {2008, 3, 23, "Pääsiäispäivä", 0, 1, ""},
      {1961, 3, 19, "Marian ilmestyspäivä", 0, 1, "replaces Minna Canth's day"},
      {2285, 3, 8, "Marian ilmestyspäivä", 0, 1, "replaces Women's Day"},
  });
}

// Calls EasterDay directly, without the table, so a failure here points at the computation and not
// at the placing of names. The years 2285 and 2038 give the two extremes of the Gregorian Easter,
// 22 March and 25 April.
TEST(YearTableTest, EasterDayByYear) {
  struct Case {
    int year, month, day;
  };
  const Case cases[] = {{1961, 4, 2},  {1984, 4, 22}, {2000, 4, 23}, {2008, 3, 23}, {2019, 4, 21},
                        {2024, 3, 31}, {2025, 4, 20}, {2038, 4, 25}, {2285, 3, 22}};
  for (const Case& c : cases) {
    MonthDay easter = EasterDay(c.year);
    EXPECT_EQ(c.month, easter.month) << c.year;
    EXPECT_EQ(c.day, easter.day) << c.year;
  }
}

// The days keep fixed distances from Easter Day: Laskiaissunnuntai 49 days before,
// Tuhkakeskiviikko 46 before, Helatorstai 39 after. Counting back across February depends on the
// leap year: Easter is 16 April in both 2017 and 2028, yet Laskiaissunnuntai is 26 February in the
// first and 27 February in the second. The rows also tell names that join a fixed day's text from
// names that replace it.
TEST(YearTableTest, EasterBasedDays) {
  CheckDays({
      {2024, 4, 1, "Aprillipäivä / 2. pääsiäispäivä", 0, 1, "Easter Day 31 March"},
      {2024, 3, 28, "Kiirastorstai", 0, 0, ""},
      {2024, 3, 29, "Pitkäperjantai", 0, 1, ""},
      {2024, 2, 14, "Tuhkakeskiviikko", 0, 0, "replaces Valentine's Day"},
      {2024, 2, 11, "Laskiaissunnuntai", 0, 1, ""},
      {2024, 5, 9, "Eurooppa-päivä / Helatorstai", 0, 1, ""},
      {2018, 4, 1, "Aprillipäivä / Pääsiäispäivä", 0, 1, ""},
      {2018, 3, 30, "Pitkäperjantai", 0, 1, ""},
      {2018, 3, 29, "Kiirastorstai", 0, 0, ""},
      {2018, 3, 25, "Palmusunnuntai", 0, 1, ""},
      {2018, 4, 2, "2. pääsiäispäivä", 0, 1, ""},
      {1994, 3, 31, "Kiirastorstai", 0, 0, "across March's end"},
      {1994, 4, 1, "Pitkäperjantai", 0, 1, "Good Friday replaces April Fools'"},
      {1996, 3, 31, "Palmusunnuntai", 0, 1, ""},
      {1996, 4, 7, "Maailman terveyspäivä / Pääsiäispäivä", 0, 1, ""},
      {2007, 4, 9, "Mikael Agricolan päivä / 2. pääsiäispäivä", 1, 1, ""},
      {2001, 2, 28, "Tuhkakeskiviikko", 1, 0, "keeps Kalevala Day's flag"},
      {2001, 2, 25, "Laskiaissunnuntai", 0, 1, ""},
      {2017, 3, 1, "Tuhkakeskiviikko", 0, 0, "common year"},
      {2017, 2, 26, "Laskiaissunnuntai", 0, 1, ""},
      {2028, 3, 1, "Tuhkakeskiviikko", 0, 0, "leap year"},
      {2028, 2, 27, "Laskiaissunnuntai", 0, 1, ""},
      {2028, 2, 29, "Karkauspäivä", 0, 0, ""},
      {2096, 2, 29, "Tuhkakeskiviikko", 0, 0, "replaces Leap Day (Easter 15 April)"},
      {1984, 5, 31, "Helatorstai", 0, 1, "end of May"},
      {2038, 3, 7, "Laskiaissunnuntai", 0, 1, "latest Easter"},
      {2038, 3, 10, "Tuhkakeskiviikko", 0, 0, ""},
      {2038, 6, 3, "Helatorstai", 0, 1, "in June"},
      {2008, 2, 3, "Kynttilänpäivä / Laskiaissunnuntai", 0, 1, ""},
      {2008, 5, 1, "Vappu / Helatorstai", 1, 1, ""},
      {2285, 2, 1, "Laskiaissunnuntai", 0, 1, "earliest Easter"},
      {2285, 2, 4, "Tuhkakeskiviikko", 0, 0, ""},
      {2285, 3, 19, "Minna Canthin päivä / Kiirastorstai", 0, 0, ""},
      {2285, 4, 30, "Helatorstai", 0, 1, ""},
  });
}

// The table has records for positions that are no date, and these must stay readable. 2023 is a
// common year, so 29 February is one of them.
TEST(YearTableTest, RecordsThatAreNoDate) {
  BuildYearTable(g_table, 2023);
  EXPECT_STREQ("", g_table[2][29].WeekDay);
  EXPECT_EQ(kNoWeekday, g_table[2][29].WeekdayIndex);
  // The unused record of 29 February must not take a step in the run of weekdays: 28 February 2023
  // is a Tuesday, and 1 March has to follow it directly.
  EXPECT_EQ(3, g_table[3][1].WeekdayIndex);  // 1 March 2023, a Wednesday
  // The name stays in the record even in a common year, so the text alone does not tell whether
  // the date exists; the empty WeekDay or kNoWeekday does.
  EXPECT_EQ(Cp1252("Karkauspäivä"), g_table[2][29].Holiday);
  EXPECT_EQ(0, g_table[2][29].IsRedDay);
  EXPECT_STREQ("", g_table[4][31].WeekDay);
  EXPECT_STREQ("", g_table[4][31].Holiday);
  EXPECT_STREQ("", g_table[0][0].Holiday);
  EXPECT_STREQ("", g_table[13][32].FinNames);
  EXPECT_EQ(kNoWeekday, g_table[0][1].WeekdayIndex);
  EXPECT_STREQ("", RecordOf(g_table, 14, 1).Holiday);  // outside the table
  EXPECT_STREQ("", RecordOf(g_table, 1, -1).Holiday);
}

// Compares raw bytes, so it also sees leftovers behind the terminating zero of a text, which a
// string comparison would miss. 2038 goes in between because its Easter, 25 April, is far from
// that of 2024, 31 March, and it has no leap day: names land on other dates and would show if they
// were not cleared.
TEST(YearTableTest, ABuildReplacesThePreviousOneWholly) {
  BuildYearTable(g_table, 2024);
  std::vector<unsigned char> once(sizeof g_table);
  memcpy(once.data(), g_table, sizeof g_table);
  BuildYearTable(g_table, 2024);
  EXPECT_EQ(0, memcmp(once.data(), g_table, sizeof g_table)) << "second build differs";
  BuildYearTable(g_table, 2038);
  BuildYearTable(g_table, 2024);
  EXPECT_EQ(0, memcmp(once.data(), g_table, sizeof g_table)) << "another year left traces";
}

// Each date's text as " / a / b / ", so that a whole name is " / name / ".
struct PaddedTexts {
  std::string text[13][32];
  // Copies the texts out of g_table as it stands, so the year must be built before this object is
  // made; a later build does not change the copy.
  PaddedTexts() {
    for (int month = 1; month <= 12; ++month)
      for (int day = 1; day <= 31; ++day)
        text[month][day] = std::string(" / ") + g_table[month][day].Holiday + " / ";
  }
  // {month, day} of the only date with `name`; month 0 for none or several.
  MonthDay OnlyDayWith(const std::string& name) const {
    // The padding makes a name match only as a whole entry: " / Helatorstai / " is found in " /
    // Vappu / Helatorstai / ", while a longer name that merely contains it is not. The name must
    // already be in Windows-1252, like the table.
    const std::string part = " / " + name + " / ";
    MonthDay found{0, 0};
    int count = 0;
    for (int month = 1; month <= 12; ++month)
      for (int day = 1; day <= 31; ++day)
        if (text[month][day].find(part) != std::string::npos) {
          found = MonthDay{month, day};
          ++count;
        }
    return count == 1 ? found : MonthDay{0, 0};
  }
};

// Uses ASSERT throughout, so the first bad year ends the test instead of repeating the same fault
// for thousands of years.
TEST(YearTableTest, EveryYearHasEachMovingDayOnceOnItsWeekday) {
  struct Named {
    const char* name;
    const char* weekday;
  };
  // The order matters: Easter Day is read back below as names[8], so a row added or removed before
  // it must change that index too.
  const Named once_a_year[] = {
      {"Juhannuspäivä", "Lauantai"},      {"Pyhäinpäivä", "Lauantai"},
      {"Äitienpäivä", "Sunnuntai"},       {"Kaatuneiden muistopäivä", "Sunnuntai"},
      {"Mikkelinpäivä", "Sunnuntai"},     {"Isänpäivä", "Sunnuntai"},
      {"Kynttilänpäivä", "Sunnuntai"},    {"Marian ilmestyspäivä", "Sunnuntai"},
      {"Pääsiäispäivä", "Sunnuntai"},     {"Palmusunnuntai", "Sunnuntai"},
      {"Laskiaissunnuntai", "Sunnuntai"}, {"Helatorstai", "Torstai"},
      {"Pitkäperjantai", "Perjantai"},    {"Tuhkakeskiviikko", "Keskiviikko"},
      {"2. pääsiäispäivä", "Maanantai"},  {"Kiirastorstai", "Torstai"},
  };
  // Rows that mark a day red; a Saturday is red only through one of them.
  const char* const red_rows[] = {"Uudenvuodenpäivä", "Loppiainen", "Vappu", "Juhannuspäivä",
                                  "Pyhäinpäivä", "Itsenäisyyspäivä", "Joulupäivä",
                                  "Tapaninpäivä"};
  std::vector<std::string> names, red_names;
  for (const Named& n : once_a_year) names.push_back(Cp1252(n.name));
  for (const char* n : red_rows) red_names.push_back(Cp1252(n));
  for (int year = 1583; year <= 9999; ++year) {
    BuildYearTable(g_table, static_cast<uint16_t>(year));
    const PaddedTexts texts;
    for (size_t i = 0; i < names.size(); ++i) {
      MonthDay at = texts.OnlyDayWith(names[i]);
      ASSERT_NE(0, at.month) << year << ": not exactly one " << once_a_year[i].name;
      ASSERT_STREQ(once_a_year[i].weekday, g_table[at.month][at.day].WeekDay)
          << year << ": " << once_a_year[i].name;
    }
    MonthDay easter = texts.OnlyDayWith(names[8]);
    // Month and day in one number that sorts like the date: 22 March becomes 322 and 25 April 425,
    // the bounds checked next.
    int easter_key = easter.month * 100 + easter.day;
    ASSERT_TRUE(easter_key >= 322 && easter_key <= 425) << year;
    for (int month = 1; month <= 12; ++month)
      for (int day = 1; day <= 31; ++day) {
        const TNewDay& r = g_table[month][day];
        // Positions that are no date have an empty WeekDay and drop out here, as do Saturdays that
        // are not red.
        if (strcmp(r.WeekDay, "Lauantai") != 0 || r.IsRedDay != 1) continue;
        bool by_row = false;
        // A plain substring search is enough, since the name may be joined to another, as in
        // "Svenska dagen / Pyhäinpäivä" on 6 November 2021.
        for (const std::string& red : red_names)
          by_row = by_row || std::string(r.Holiday).find(red) != std::string::npos;
        ASSERT_TRUE(by_row) << year << "-" << month << "-" << day << ": red Saturday";
      }
  }
}

}  // namespace
}  // namespace kalendo
