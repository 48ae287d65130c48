// ProgressBar on one thread while formatting passes run on another: the
// progress bar reads a slot's times only while the slot is ready, and never
// shares a buffer with the pass. Meant to be run under ThreadSanitizer too.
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

// "0" before the first computation, else "%3.0f" of a percentage (the two
// threads read the advancing clock at different minutes, so it can exceed
// 100).
bool IsPercentText(const std::string& text) {
  if (text == "0") return true;
  if (text.size() < 3 || text.size() > 9 || text.back() == ' ') return false;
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
  std::thread progress([&] {
    long calls = 0;
    while (!done.load() || calls < 1000) {
      std::string text = ruutix::ProgressBarText(tags[calls % 4]);
      if (!IsPercentText(text)) bad.fetch_add(1);
      ++calls;
    }
  });
  for (int pass = 0; pass < 3000; ++pass) ruutix::FormatIfDue();
  done.store(true);
  progress.join();

  EXPECT_EQ(0, bad.load());
  platform::OverrideClock(nullptr, nullptr);
  ruutix::UnloadState();
  test_support::ClearTestRegistry();
}

}  // namespace
