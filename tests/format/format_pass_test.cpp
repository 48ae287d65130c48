// The formatting pass: which rows a record shows at which time, how they
// fill the layout, and the times it leaves for the progress bar.
#include <gtest/gtest.h>
#include <stdio.h>

#include <string>

#include "ruutix/format/format.h"
#include "tests/format/format_fixture.h"

namespace format_test {
namespace {

// Positions in the record table. 63 and 96 are two positions with the same tag, [bbcworld], which
// TagsInTheLayout relies on.
const int kYle1 = 1, kYle2 = 2, kMtv3 = 3, kBbcWorld = 63, kBbcWorldAgain = 96;

// P1..P4 from the current-day page of 2 March 2008, P5 and P6 from the
// next-day page.
const char kExampleRecord[] =
    "080302<rEt>-999 -%b<rEt>060006:00 P1%b<rEt>203020:30 P2%b<rEt>233023:30 P3%b<rEt>"
    "003000:30 P4%b<rEt>060006:00 P5%b<rEt>213021:30 P6%b<rEt>9999 -%b<rEt>";

// One record seen at one time: the text shown and the two times left for the progress bar. Times
// are numbers hhmm, so 00:30 is 30; -999 and 9999 are the times of the rows before the first
// programme and after the last.
struct RowsCase {
  const char* note;
  const char* record;
  const char* row_count;
  TestTime now;
  const char* shown;
  int start_time, end_time;
};

class FormatPassTest : public FormatFixture {
 protected:
  void CheckRows(const RowsCase& c) {
    SCOPED_TRACE(c.note);
    // Cases share one listing, and several in a row use the same clock time, so the call below
    // goes through PassAt; with CallAt the second case at 21:00 would get the first one's text.
    // The times are read after the pass because the pass sets them.
    SetListing("[yle1]", c.row_count);
    SetRecord(kYle1, c.record);
    EXPECT_EQ(c.shown, PassAt(c.now));
    EXPECT_EQ(c.start_time, records().start_time[kYle1].load());
    EXPECT_EQ(c.end_time, records().end_time[kYle1].load());
    EXPECT_TRUE(AllReady());
  }
};

// The rows carry no date: the drop from 2330 to 0030 marks midnight, so P4 to P6 belong to 3
// March. At 00:10 on that day P3 is still on air, which gives start 2330 and end 30, an end
// smaller than its start. From two days after the key no row is left but the last, and both times
// are 9999.
TEST_F(FormatPassTest, WorkedExample) {
  const RowsCase cases[] = {
      {"before the first programme", kExampleRecord, "3", {2008, 3, 2, 5, 0, 0},
       " -%b06:00 P1%b20:30 P2%b", -999, 600},
      {"evening", kExampleRecord, "3", {2008, 3, 2, 21, 0, 0},
       "20:30 P2%b23:30 P3%b00:30 P4%b", 2030, 2330},
      {"next day, still last night's programme", kExampleRecord, "3", {2008, 3, 3, 0, 10, 0},
       "23:30 P3%b00:30 P4%b06:00 P5%b", 2330, 30},
      {"next day, morning", kExampleRecord, "3", {2008, 3, 3, 7, 0, 0},
       "06:00 P5%b21:30 P6%b -%b", 600, 2130},
      {"three days on", kExampleRecord, "3", {2008, 3, 5, 12, 0, 0}, " -%b -%b -%b", 9999, 9999},
      {"a day before the record", kExampleRecord, "3", {2008, 3, 1, 12, 0, 0},
       " -%b06:00 P1%b20:30 P2%b", -999, 600},
      {"one row: the end is the next row's time", kExampleRecord, "1", {2008, 3, 2, 21, 0, 0},
       "20:30 P2%b", 2030, 2330},
  };
  for (const RowsCase& c : cases) CheckRows(c);
}

TEST_F(FormatPassTest, Gathering) {
  // These rows have no clock time after the four digits, so both News rows show the same text. At
  // 20:10 the second takes the place of the first: the start becomes 2030, although that is still
  // ahead, and the end is Film's 2100.
  const char* news_twice =
      "080302<rEt>-999-%b<rEt>2000News%b<rEt>2030News%b<rEt>2100Film%b<rEt>9999-%b<rEt>";
  const RowsCase cases[] = {
      {"a repeat is shown once and refills its place", news_twice, "2", {2008, 3, 2, 20, 10, 0},
       "News%bFilm%b", 2030, 2100},
      {"a title holding the one before is no repeat",
       "080302<rEt>-999-%b<rEt>2000Uutiset%b<rEt>2030Kymmenen Uutiset%b<rEt>9999-%b<rEt>", "2",
       {2008, 3, 2, 20, 10, 0}, "Uutiset%bKymmenen Uutiset%b", 2000, 2030},
      {"count 0 shows nothing", kExampleRecord, "0", {2008, 3, 2, 21, 0, 0}, "", 9999, 9999},
      {"negative count shows nothing", kExampleRecord, "-2", {2008, 3, 2, 21, 0, 0}, "", 9999,
       9999},
      {"count read up to its first non-digit", kExampleRecord, " 2x", {2008, 3, 2, 21, 0, 0},
       "20:30 P2%b23:30 P3%b", 2030, 2330},
      {"the after-sentinel fills every place left", kExampleRecord, "5", {2008, 3, 3, 7, 0, 0},
       "06:00 P5%b21:30 P6%b -%b -%b -%b", 600, 2130},
      {"one row on the after-sentinel", kExampleRecord, "1", {2008, 3, 5, 22, 0, 0}, " -%b",
       9999, 9999},
      {"one row, the last programme", kExampleRecord, "1", {2008, 3, 3, 22, 0, 0},
       "21:30 P6%b", 2130, 9999},
      {"a channel with no programmes", "080302<rEt>-999 -%b<rEt>9999 -%b<rEt>", "3",
       {2008, 3, 2, 21, 0, 0}, " -%b -%b -%b", -999, 9999},
  };
  for (const RowsCase& c : cases) CheckRows(c);
}

TEST_F(FormatPassTest, AHugeCountFillsTheTextToItsCapacity) {
  SetListing("[yle1]", "9999999");
  SetRecord(kYle1, kExampleRecord);
  std::string shown = PassAt({2008, 3, 2, 21, 0, 0});
  // The capacity counts the closing zero, so the longest text is one byte less. The count asks for
  // far more rows than fit, yet the times must still be those of the first row and the next.
  EXPECT_EQ(ruutix::kResultTextBytes - 1, shown.size());
  EXPECT_EQ(0u, shown.find("20:30 P2%b23:30 P3%b00:30 P4%b06:00 P5%b21:30 P6%b -%b -%b"));
  EXPECT_EQ(2030, records().start_time[kYle1].load());
  EXPECT_EQ(2330, records().end_time[kYle1].load());
}

TEST_F(FormatPassTest, ALongRecordIsReadWhole) {
  // Rows every ten minutes with long titles: the record runs far past 10 kB,
  // and the evening's rows lie beyond that.
  std::string record = "080302<rEt>-999 -%b";
  const std::string padding(200, 'x');
  for (int minutes = 0; minutes < 24 * 60; minutes += 10) {
    char time[16];
    // A row is 5 + 10 + 200 + 2 = 217 bytes, and a day has 144 of them, so the record passes 31000
    // bytes. The 23:50 row is the last programme and starts after 143 others, which means a reader
    // with a smaller buffer would miss it.
    snprintf(time, sizeof time, "%02d%02d%02d:%02d ", minutes / 60, minutes % 60, minutes / 60,
             minutes % 60);
    record += std::string("<rEt>") + time + padding + "%b";
  }
  record += "<rEt>9999 -%b<rEt>";
  ASSERT_GT(record.size(), 20000u);
  SetListing("[yle1]", "1");
  SetRecord(kYle1, record);
  EXPECT_EQ("23:50 " + padding + "%b", PassAt({2008, 3, 2, 23, 55, 0}));
  EXPECT_EQ(2350, records().start_time[kYle1].load());
  EXPECT_EQ(9999, records().end_time[kYle1].load());
}

TEST_F(FormatPassTest, DayChangesAcrossMonthAndYearEnds) {
  // The example's rows under other day keys: one day old shows last
  // night's and this morning's rows; two or more days old shows none.
  auto with_key = [](const char* key) { return std::string(key) + (kExampleRecord + 6); };
  // with_key skips the six digits of the example's own key and puts another before the rest. The
  // strings have names because the cases keep pointers into them, which must hold until the loop
  // ends.
  const std::string feb29 = with_key("080229"), dec31 = with_key("071231"),
                    jan01 = with_key("080101");
  const RowsCase cases[] = {
      {"one day old across a month's end", feb29.c_str(), "3", {2008, 3, 1, 0, 10, 0},
       "23:30 P3%b00:30 P4%b06:00 P5%b", 2330, 30},
      {"two days old across a month's end", feb29.c_str(), "3", {2008, 3, 2, 0, 10, 0},
       " -%b -%b -%b", 9999, 9999},
      {"one day old across a year's end", dec31.c_str(), "3", {2008, 1, 1, 7, 0, 0},
       "06:00 P5%b21:30 P6%b -%b", 600, 2130},
      {"two days old across a year's end", dec31.c_str(), "3", {2008, 1, 2, 7, 0, 0},
       " -%b -%b -%b", 9999, 9999},
      {"from the future across a year's end", jan01.c_str(), "3",
       {2007, 12, 31, 21, 0, 0}, " -%b06:00 P1%b20:30 P2%b", -999, 600},
  };
  for (const RowsCase& c : cases) CheckRows(c);
}

TEST_F(FormatPassTest, TagsInTheLayout) {
  const char* yle2 = "080302<rEt>-999 -%b<rEt>210021:00 Y2%b<rEt>9999 -%b<rEt>";
  const char* bbc63 = "080302<rEt>-999 -%b<rEt>210021:00 World%b<rEt>9999 -%b<rEt>";
  const char* bbc96 = "080302<rEt>-999 -%b<rEt>210021:00 Prime%b<rEt>9999 -%b<rEt>";
  struct Case {
    const char* note;
    const char* layout;
    const char* shown;
  } cases[] = {
      {"a tag twice is replaced at both places", "[yle2]<>[yle2]", "21:00 Y2%b<>21:00 Y2%b"},
      {"an unknown tag stays as typed", "[foo]|[yle2]|[YLE2]", "[foo]|21:00 Y2%b|[YLE2]"},
      {"a tag in two slots gets the earlier slot's rows", "[bbcworld]", "21:00 World%b"},
      {"no tag at all: only entities change", "Tom &amp; Jerry%b", "Tom & Jerry%b"},
      {"default layout", "[yle1]%b[yle2]%b[mtv3]", " -%b%b21:00 Y2%b%b -%b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    SetListing(c.layout, "1");
    // The default layout names these channels too, and an empty record for a laid-out channel
    // would stop the pass with the error text. With just the two outer rows such a channel shows "
    // -%b".
    SetRecord(kYle1, "080302<rEt>-999 -%b<rEt>9999 -%b<rEt>");
    SetRecord(kYle2, yle2);
    SetRecord(kMtv3, "080302<rEt>-999 -%b<rEt>9999 -%b<rEt>");
    SetRecord(kBbcWorld, bbc63);
    SetRecord(kBbcWorldAgain, bbc96);
    EXPECT_EQ(c.shown, PassAt({2008, 3, 2, 21, 30, 0}));
    EXPECT_TRUE(AllReady());
  }
}

TEST_F(FormatPassTest, EntitiesAreDecodedInOrder) {
  // The expected texts fix the order of decoding. &nbsp; goes first, since removing it can
  // complete &amp; or &#228;. The number 228 comes before &amp;, so "&amp;#228;" ends as "&#228;",
  // and &amp; comes before &quot;, so "&amp;quot;" ends as a quotation mark. &amp; is also applied
  // to its own result: "&amp;amp;" becomes "&amp;" and then "&". Unlisted or unclosed entities
  // stay as typed.
  struct Case {
    const char* title;
    const char* shown;
  } cases[] = {
      {"Tom &amp; Jerry", "Tom & Jerry"},
      {"M&#228;ki", "M\xE4ki"},
      {"a&nbsp;b", "ab"},
      {"&amp;amp;", "&"},
      {"&amp;quot;", "\""},
      {"&amp;#228;", "&#228;"},
      {"&#039;&#229;&#246;&#196;&#233;&quot;", "'\xE5\xF6\xC4\xE9\""},
      {"&lt;&#228", "&lt;&#228"},
      // An entity made by an earlier pass is decoded by the later ones.
      {"&am&nbsp;p;", "&"},
      {"&#2&nbsp;28;", "\xE4"},
      {"&am&nbsp;p;quot;", "\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    SetListing("[yle1]", "1", "e", "[ohjelma]%b");
    // The title follows the four digits directly, so the shown row is the title alone; at 21:30
    // the 21:00 row is the one on air.
    SetRecord(kYle1, std::string("080302<rEt>-999-%b<rEt>2100") + c.title + "%b<rEt>9999-%b<rEt>");
    EXPECT_EQ(std::string(c.shown) + "%b", PassAt({2008, 3, 2, 21, 30, 0}));
  }
}

TEST_F(FormatPassTest, EmptyRecordStopsThePassWithFlagsClear) {
  // [yle2] gets no record at first, and it stands between the two that do, so the test can tell
  // how far the pass came.
  SetListing("[yle1]%b[yle2]%b[mtv3]");
  SetRecord(kYle1, kExampleRecord);
  SetRecord(kMtv3, kExampleRecord);
  EXPECT_EQ("VIRHE: Ohjelmatietoja ei kyetty hakemaan", PassAt({2008, 3, 2, 21, 0, 0}));
  EXPECT_TRUE(NoneReady());
  EXPECT_EQ(2030, records().start_time[kYle1].load());  // slots before it are done
  // 0 is the value from before any pass; a visited slot would hold 2030 here.
  EXPECT_EQ(0, records().start_time[kMtv3].load());     // slots after it are not

  // The message stays for the rest of the minute, and the next minute
  // tries again.
  SetRecord(kYle2, kExampleRecord);
  EXPECT_EQ("VIRHE: Ohjelmatietoja ei kyetty hakemaan", CallAt({2008, 3, 2, 21, 0, 59}));
  EXPECT_TRUE(NoneReady());
  EXPECT_EQ(
      "20:30 P2%b23:30 P3%b00:30 P4%b%b20:30 P2%b23:30 P3%b00:30 P4%b%b"
      "20:30 P2%b23:30 P3%b00:30 P4%b",
      CallAt({2008, 3, 2, 21, 1, 0}));
  EXPECT_TRUE(AllReady());
}

TEST_F(FormatPassTest, AtMostOnePassAMinute) {
  SetListing("[yle1]");
  SetRecord(kYle1, kExampleRecord);
  EXPECT_EQ("20:30 P2%b23:30 P3%b00:30 P4%b", CallAt({2008, 3, 2, 21, 0, 0}));
  // The record changes between the calls, so a second pass within the minute would show: the call
  // at 21:00:59 must still give the old rows, and the one at 21:01:00 the new ones.
  SetRecord(kYle1, "080302<rEt>-999 -%b<rEt>9999 -%b<rEt>");
  EXPECT_EQ("20:30 P2%b23:30 P3%b00:30 P4%b", CallAt({2008, 3, 2, 21, 0, 59}));
  EXPECT_EQ(" -%b -%b -%b", CallAt({2008, 3, 2, 21, 1, 0}));
  // The gate compares the time of day only.
  SetRecord(kYle1, kExampleRecord);
  // Exactly a day after the last pass the hour and minute are equal again, so the old text stays.
  // A pass at this time would have shown P5, on air from 06:00 to 21:30, then P6.
  EXPECT_EQ(" -%b -%b -%b", CallAt({2008, 3, 3, 21, 1, 0}));
}

}  // namespace
}  // namespace format_test
