// ProgressBar on two threads at once while formatting passes run on a
// third: the progress bar reads a slot's times only while the slot is
// ready, never shares a buffer with the pass, and gives each thread its own
// answer text. Meant to be run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/clock.h"
#include "ruutix/format.h"
#include "ruutix/listing.h"
#include "ruutix/state.h"
#include "tests/support/registry_fixture.h"

namespace {

// Every reading is a minute later than the one before, so every call
// runs a pass.
std::atomic<int> g_minutes{0};
platform::LocalDateTime AdvancingClock() {
  int m = g_minutes.fetch_add(1) % (24 * 60);
  return platform::LocalDateTime{2008, 3, 2, m / 60, m % 60, 30};
}

const char kRecord[] =
    "080302<rEt>-999 -%b<rEt>060006:00 P1%b<rEt>203020:30 P2%b<rEt>233023:30 P3%b<rEt>"
    "003000:30 P4%b<rEt>060006:00 P5%b<rEt>213021:30 P6%b<rEt>9999 -%b<rEt>";

// "0" before the first computation, else a whole percentage "  0" to "100"
// (the threads read the advancing clock at other minutes than the pass, so
// the clock often lies outside the programme).
bool IsPercentText(const std::string& text) {
  if (text == "0") return true;
  if (text.size() != 3 || text[2] == ' ') return false;
  if (text[0] != ' ' && text != "100") return false;
  for (char c : text)
    if (c != ' ' && (c < '0' || c > '9')) return false;
  return true;
}

TEST(ConcurrencyTest, ProgressBarDuringFormattingPasses) {
  test_support::ClearTestRegistry();
  ASSERT_TRUE(ruutix::LoadState());
  platform::OverrideClock(nullptr, &AdvancingClock);
  const char* tags[] = {"[yle1]", "[yle2]", "[mtv3]", "[nelonen]"};
  ruutix::CopyText(ruutix::g_buffers.Layout, ruutix::kLayoutBytes, "[yle1]%b[yle2]%b[mtv3]");
  ruutix::CopyText(ruutix::g_buffers.RowCount, ruutix::kRowCountBytes, "3");
  ruutix::CopyText(ruutix::g_buffers.FileOutput, ruutix::kFileOutputBytes, "e");
  for (int p = 1; p <= 3; ++p) {
    ruutix::g_buffers.Selected[p] = '1';
    ruutix::g_slots.Record[p] = kRecord;
  }

  std::atomic<bool> done{false};
  std::atomic<int> bad{0};
  // Two meters, as a host that refreshes them on two threads; the second
  // asks for the first one's tag too.
  auto meter = [&](int first_tag) {
    long calls = 0;
    while (!done.load() || calls < 1000) {
      const char* answer = ruutix::ProgressBarText(tags[(first_tag + calls / 2) % 4]);
      std::string text = answer;
      if (!IsPercentText(text)) bad.fetch_add(1);
      // The answer stays as it was until this thread calls again.
      if (text != answer) bad.fetch_add(1);
      ++calls;
    }
  };
  std::thread first(meter, 0), second(meter, 0);
  for (int pass = 0; pass < 3000; ++pass) ruutix::FormatIfDue();
  done.store(true);
  first.join();
  second.join();

  EXPECT_EQ(0, bad.load());
  platform::OverrideClock(nullptr, nullptr);
  ruutix::UnloadState();
  test_support::ClearTestRegistry();
}

}  // namespace
