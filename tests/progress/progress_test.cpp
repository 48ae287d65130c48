// ProgressBar's percentages and the minutes between two HHMM times.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "ruutix/progress/progress_percent.h"
#include "ruutix/listing/channel_records.h"
#include "tests/format/format_fixture.h"

namespace format_test {
namespace {

// Checks the arithmetic first and the finished bar afterwards. MinutesBetween and GuidePercent are
// called directly with numbers; the ProgressBar tests go through the fixture, which supplies the
// slot's times, its ready flag and the clock. The last test lets a formatting pass take the times
// from a record instead of storing them by hand.
TEST(MinutesBetweenTest, HoursHaveSixtyMinutes) {
  // 2330 to 2410 is 1450 - 1410 = 40 minutes, where plain subtraction would give 80. Hours may run
  // past 24, and a fraction is part of a minute.
  struct Case {
    double x, y, minutes;
  } cases[] = {
      {2030, 2115, 45}, {2030, 2245, 135}, {2330, 2410, 40}, {2030, 2030, 0},
      {2030, 2045.5, 15.5}, {2330, 2430, 60}, {0, 2359, 1439},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + " .. " + std::to_string(c.y));
    EXPECT_NEAR(c.minutes, ruutix::MinutesBetween(c.x, c.y), 1e-9);
  }
}

// Guide mode: seconds from the epoch of the guide's times.
TEST(GuidePercentTest, RealSecondsOfTheProgrammeOnAir) {
  const int32_t kNone = ruutix::kNotOnAir;
  // 1450 is 450 seconds into 1800, so 25. At the end the answer is 0, unlike the bar below, which
  // stays at 100.
  struct Case {
    const char* note;
    int32_t start, end;
    int64_t now;
    double percent;
  } cases[] = {
      {"a quarter", 1000, 2800, 1450, 25},
      {"a second in", 1000, 2800, 1001, 100.0 / 1800},
      {"at the start", 1000, 2800, 1000, 0},
      {"before the start (a clock set back)", 1000, 2800, 900, 0},
      {"at the end, before the next pass: nothing on air", 1000, 2800, 2800, 0},
      {"nothing on air", kNone, kNone, 1450, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_NEAR(c.percent, ruutix::GuidePercent(c.start, c.end, c.now), 1e-9);
  }
}

class ProgressBarTest : public FormatFixture {
 protected:
  // Slot 1 ([yle1]) ready with the given times.
  void Ready(int start, int end) {
    // The times go in before the flag, so a slot marked ready has them.
    records().StoreTimes(1, start, end);
    records().ready[1].store(1);
  }
  std::string At(const char* tag, const TestTime& t) { return ProgressAt(tag, t); }
};

TEST_F(ProgressBarTest, PercentTexts) {
  // Percentages are rounded and padded to three characters: 15.5 of 30 minutes is 51.67 and gives
  // " 52". 59 seconds are 0.983 minutes, or 3.28 percent. 2330 to 30 counts as 60 minutes across
  // midnight.
  struct Case {
    const char* note;
    int start, end;
    TestTime now;
    const char* text;
  } cases[] = {
      {"half way and a bit", 2030, 2100, {2008, 3, 2, 20, 45, 30}, " 52"},
      {"at the start", 2030, 2100, {2008, 3, 2, 20, 30, 0}, "  0"},
      {"past the end, before the next pass", 2030, 2100, {2008, 3, 2, 21, 10, 0}, "100"},
      {"across midnight", 2330, 30, {2008, 3, 3, 0, 10, 0}, " 67"},
      {"seconds as hundredths of a minute", 2030, 2100, {2008, 3, 2, 20, 30, 59}, "  3"},
      {"before the first programme", -999, 600, {2008, 3, 2, 5, 0, 0}, "  0"},
      {"rows ran out", 2130, 9999, {2008, 3, 2, 22, 0, 0}, "  0"},
      {"after the last programme", 9999, 9999, {2008, 3, 2, 22, 0, 0}, "  0"},
      {"never selected: times 0", 0, 0, {2008, 3, 2, 22, 0, 0}, "  0"},
      {"start equals end, now before them", 2100, 2100, {2008, 3, 2, 20, 0, 0}, "  0"},
      // The clock outside the programme: never past 100.
      {"a minute before the start (was 4797)", 2030, 2100, {2008, 3, 2, 20, 29, 0}, "  0"},
      {"a second before the start", 2030, 2100, {2008, 3, 2, 20, 29, 59}, "  0"},
      {"past midnight with no pass since", 2030, 2100, {2008, 3, 3, 2, 0, 0}, "100"},
      {"across midnight, before the start", 2330, 30, {2008, 3, 2, 23, 0, 0}, "  0"},
      {"across midnight, after the end", 2330, 30, {2008, 3, 3, 1, 0, 0}, "100"},
      {"across midnight, at the end", 2330, 30, {2008, 3, 3, 0, 30, 0}, "100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // Sets the flag again, which the case before cleared.
    Ready(c.start, c.end);
    EXPECT_EQ(c.text, At("[yle1]", c.now));
    // The answer is kept: a slot that is no longer ready answers it again.
    records().ready[1].store(0);
    // Worked out anew at noon, 2030 to 2100 would give "  0", so " 52" can only be the kept
    // answer.
    EXPECT_EQ(c.text, At("[yle1]", {2008, 3, 2, 12, 0, 0}));
  }
}

TEST_F(ProgressBarTest, UnknownTagsAndSlotsNotReady) {
  EXPECT_EQ("0", At("[yle1]", {2008, 3, 2, 20, 45, 0}));  // before the first pass
  Ready(2030, 2100);
  // Tags must match exactly, case included. An unknown one gives a bare "0", without the padding
  // of a computed percentage.
  EXPECT_EQ("0", At("[foo]", {2008, 3, 2, 20, 45, 0}));
  EXPECT_EQ("0", At("[YLE1]", {2008, 3, 2, 20, 45, 0}));
  EXPECT_EQ("0", At("", {2008, 3, 2, 20, 45, 0}));
  EXPECT_EQ(" 50", At("[yle1]", {2008, 3, 2, 20, 45, 0}));

  // Not ready (a pass is running or stopped short): the last answer stays.
  records().ready[1].store(0);
  // 20:55 would give " 83" if it were computed.
  EXPECT_EQ(" 50", At("[yle1]", {2008, 3, 2, 20, 55, 0}));
}

TEST_F(ProgressBarTest, AfterAFormattingPass) {
  SetListing("[yle1]");
  // Each row begins with its HHMM time: at 20:45 the row of 2030 is on air and the next row, 2100,
  // gives its end.
  SetRecord(1, "080302<rEt>-999 -%b<rEt>203020:30 A%b<rEt>210021:00 B%b<rEt>9999 -%b<rEt>");
  PassAt({2008, 3, 2, 20, 45, 0});
  EXPECT_EQ(" 52", At("[yle1]", {2008, 3, 2, 20, 45, 30}));
  // A slot that no pass selected gives 0 percent once a pass has completed.
  EXPECT_EQ("  0", At("[yle2]", {2008, 3, 2, 20, 45, 30}));
}

}  // namespace
}  // namespace format_test
