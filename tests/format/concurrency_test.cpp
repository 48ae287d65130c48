// ProgressBar on two threads at once while formatting passes run on a
// third. Every slot has a record of its own, and the passes alternate
// between two clock times at which each slot's programme on air differs,
// so an answer taken from another slot's times, or from a start and an end
// of two different passes, shows as a wrong percentage. Meant to be run
// under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ruutix/listing/channels.h"
#include "ruutix/progress/progress_percent.h"
#include "ruutix/text/bounded_text.h"
#include "tests/support/ruutix_listing.h"

namespace {

// The slots laid out: positions 1 to kSlots.
const int kSlots = 30;
// The passes run at 10:59 and 13:00 in turn; the meters read at 11:00.
const platform::LocalDateTime kPassA{2008, 3, 2, 10, 59, 0};
const platform::LocalDateTime kPassB{2008, 3, 2, 13, 0, 0};
const platform::LocalDateTime kMeterTime{2008, 3, 2, 11, 0, 0};

std::string Hhmm(int minutes) {
  char text[16];
  snprintf(text, sizeof text, "%02d%02d", minutes / 60, minutes % 60);
  return text;
}

// Every slot's programme at pass A begins at 10:30 and lasts 30 minutes
// more than the slot's position, so that at 11:00 each slot's percentage
// is its own (97 down to 50) and an end time from another slot shows. At
// pass B the programme on air begins 10 minutes after that one ends.
struct SlotTimes {
  int a_start, a_end, b_start, b_end;  // minutes of the day
};
SlotTimes TimesOf(int position) {
  int a_start = 10 * 60 + 30;
  int a_end = a_start + 30 + position;
  return {a_start, a_end, a_end + 10, 13 * 60 + 20 + position};
}

std::string RecordOf(int position) {
  SlotTimes t = TimesOf(position);
  std::string record = "080302<rEt>-999 -%b";
  int n = 0;
  for (int minutes : {t.a_start, t.a_end, t.b_start, t.b_end}) {
    std::string hhmm = Hhmm(minutes);
    record += "<rEt>" + hhmm + hhmm.substr(0, 2) + ":" + hhmm.substr(2) + " P" +
              std::to_string(position) + "." + std::to_string(++n) + "%b";
  }
  return record + "<rEt>9999 -%b<rEt>";
}

int Number(int minutes) { return minutes / 60 * 100 + minutes % 60; }

// The answer for a start and an end time at the meters' clock.
std::string AnswerFor(int start_minutes, int end_minutes) {
  double now = ruutix::ProgressNow(kMeterTime.hour, kMeterTime.minute, kMeterTime.second);
  double percent = ruutix::ProgressPercent(Number(start_minutes), Number(end_minutes), now);
  char text[16];
  snprintf(text, sizeof text, "%3d", static_cast<int>(nearbyint(percent)));
  return text;
}

TEST(ConcurrencyTest, ProgressBarDuringFormattingPasses) {
  auto listing = test_support::MakeListing("127.0.0.1:18080");
  std::string layout;
  for (int p = 1; p <= kSlots; ++p) {
    layout += ruutix::kChannelTable[p];
    listing->records.record[p] = RecordOf(p);
  }
  ruutix::ListingSettings& settings = listing->settings;
  ruutix::CopyText(settings.layout, ruutix::kLayoutBytes, layout.c_str());
  ruutix::CopyText(settings.row_count, ruutix::kRowCountBytes, "3");
  ruutix::CopyText(settings.file_output, ruutix::kFileOutputBytes, "e");
  settings.channels = ruutix::SelectChannels(settings.layout);

  // What each slot may answer: "0" before its first percentage, or the
  // answer of pass A's or of pass B's times. Every answer of mixed times
  // (another slot's, or a start and an end of different passes) is none of
  // those, so it shows.
  std::vector<std::set<std::string>> allowed(kSlots + 1);
  std::set<std::string> answers_of_a;
  for (int p = 1; p <= kSlots; ++p) {
    SlotTimes t = TimesOf(p);
    allowed[p] = {"0", AnswerFor(t.a_start, t.a_end), AnswerFor(t.b_start, t.b_end)};
    ASSERT_EQ(0u, allowed[p].count(AnswerFor(t.a_start, t.b_end))) << p;
    ASSERT_EQ(0u, allowed[p].count(AnswerFor(t.b_start, t.a_end))) << p;
    ASSERT_TRUE(answers_of_a.insert(AnswerFor(t.a_start, t.a_end)).second) << p;
  }
  // The records read as meant: one pass at each time leaves those times.
  for (bool a : {true, false}) {
    listing->format.Format(settings, &listing->records, a ? kPassA : kPassB, 0,
                           &listing->output_file);
    for (int p = 1; p <= kSlots; ++p) {
      SlotTimes t = TimesOf(p);
      ASSERT_EQ(Number(a ? t.a_start : t.b_start), listing->records.start_time[p].load()) << p;
      ASSERT_EQ(Number(a ? t.a_end : t.b_end), listing->records.end_time[p].load()) << p;
    }
  }

  std::atomic<bool> done{false};
  std::atomic<long> calls{0};  // of both meters
  std::atomic<long> bad{0};
  std::atomic<long> percentages{0};  // answers other than "0"
  // Two meters, as a host that refreshes them on two threads, each going
  // through the slots in its own order.
  auto meter = [&](int stride) {
    for (long n = 0; !done.load(); ++n) {
      int p = 1 + static_cast<int>((n * stride) % kSlots);
      const char* answer =
          listing->progress.Answer(listing->records, ruutix::kChannelTable[p], kMeterTime, 0);
      std::string text = answer;
      if (allowed[p].count(text) == 0) bad.fetch_add(1);
      if (text != "0") percentages.fetch_add(1);
      // The answer stays as it was until this thread calls again.
      if (text != answer) bad.fetch_add(1);
      calls.fetch_add(1);
    }
  };
  std::thread first(meter, 1), second(meter, 7);
  for (int pass = 0; pass < 4000; ++pass) {
    listing->format.Format(settings, &listing->records, pass % 2 ? kPassB : kPassA, 0,
                           &listing->output_file);
    // Between two passes the meters read too.
    for (long seen = calls.load(); calls.load() < seen + 8;) std::this_thread::yield();
  }
  done.store(true);
  first.join();
  second.join();

  EXPECT_GT(percentages.load(), 4000);
  EXPECT_EQ(0, bad.load());
}

}  // namespace
