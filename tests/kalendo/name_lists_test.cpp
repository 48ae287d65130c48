// The compiled name lists against the almanac office's lists they come
// from (data/namedays in the repository), and the rows that must come out
// byte for byte.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <map>
#include <string>

#include "kalendo/name_lists.h"
#include "kalendo/year_table.h"
#include "tests/kalendo/cp1252.h"

namespace kalendo {
namespace {

using kalendo_test::Cp1252;

// Only TellingRowsInTheYearTable fills this; the comparison with the list files reads the compiled
// lists directly.
YearTable g_table;

// {month * 100 + day: names in Windows-1252} of one list file.
std::map<int, std::string> ReadList(const char* file) {
  // Without TEST_SOURCE_DIR the path is relative, so the test must then be run from the directory
  // that holds data/namedays.
  const char* source = getenv("TEST_SOURCE_DIR");
  std::string path = std::string(source ? source : ".") + "/data/namedays/" + file;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  std::map<int, std::string> entries;
  std::string line;
  while (std::getline(in, line)) {
    // A line is a two-digit month, one character, a two-digit day, a tab and then the names, so
    // the tab must be at index 5. "01-02" gives key 102. A line that ends at the tab is valid and
    // means a day without names.
    if (line.size() < 6 || line[5] != '\t') {
      ADD_FAILURE() << "bad line in " << file << ": " << line;
      continue;
    }
    int key = atoi(line.substr(0, 2).c_str()) * 100 + atoi(line.substr(3, 2).c_str());
    entries[key] = Cp1252(line.substr(6));
  }
  // One entry for each day of a leap year. A repeated date overwrites the earlier one in the map,
  // so a duplicate standing in for a missing day shows up here as a count below 366.
  EXPECT_EQ(366u, entries.size()) << file;
  return entries;
}

void CheckListEquals(const char* const list[12][31], const char* file) {
  std::map<int, std::string> expected = ReadList(file);
  // Walks all 372 slots, including those that are no date, such as 30 February; the file has no
  // key for them, so they must read as empty.
  for (int month = 1; month <= 12; ++month)
    for (int day = 1; day <= 31; ++day) {
      auto it = expected.find(month * 100 + day);
      std::string want = it == expected.end() ? "" : it->second;
      EXPECT_EQ(want, NameListEntry(list, month, day)) << file << " " << month << "-" << day;
    }
  // Looks at the array itself, indexed from 0, because NameListEntry gives "" for this slot and
  // would hide whether it holds a null pointer or an empty string.
  EXPECT_EQ(nullptr, list[0][0]) << "1 January has no entry";
}

TEST(NameListsTest, EqualTheAlmanacOfficeLists) {
  CheckListEquals(FinNameList, "fi.tsv");
  CheckListEquals(SweNameList, "sv.tsv");
}

TEST(NameListsTest, TellingRowsInTheYearTable) {
  struct Case {
    int month, day;
    const char* finnish;
    const char* swedish;
  };
  const Case cases[] = {
      {1, 1, "", ""},
      {1, 2, "Aapeli, Gert", "Gerhard"},
      {2, 28, "Onni, Runa", "Rune"},
      {2, 29, "", ""},
      {5, 12, "Lotta", "Charlotta, Lotten"},
      {11, 6, "Kustaa, Aadolf", "Gustav, Adolf"},
      {12, 24, "Aatami, Eeva, Eevi, Eveliina", "Adam"},
      {12, 25, "", ""},
      {12, 31, "Sylvester, Silvo", "Sylvester"},
      {8, 15,
       "Marjatta, Marja, Jaana, Marianna, Marianne, Marita, Maritta, Marjaana, Marjo, Marjukka, "
       "Marjut",
       "Marita"},
      {2, 30, "", ""},
      {11, 31, "", ""},
  };
  // Unlike the lists, the table is indexed by month and day from 1. The rows for 30 February and
  // 31 November check that slots without a date hold empty names.
  BuildYearTable(g_table, 2024);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.month << "-" << c.day);
    EXPECT_EQ(c.finnish, std::string(g_table[c.month][c.day].FinNames));
    EXPECT_EQ(c.swedish, std::string(g_table[c.month][c.day].SweNames));
  }
  // The long 15 August entry must arrive whole; a cut anywhere in the copy would shorten it.
  EXPECT_EQ(94u, strlen(g_table[8][15].FinNames));
}

TEST(NameListsTest, OutOfRangeEntriesAreEmpty) {
  EXPECT_STREQ("", NameListEntry(FinNameList, 0, 1));
  EXPECT_STREQ("", NameListEntry(FinNameList, 13, 1));
  EXPECT_STREQ("", NameListEntry(SweNameList, 1, 32));
  // This day is within range, but its entry is null and must still come back as empty text.
  EXPECT_STREQ("", NameListEntry(SweNameList, 1, 1));
}

}  // namespace
}  // namespace kalendo
