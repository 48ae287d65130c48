#include "tests/format/format_fixture.h"

#include <string.h>

#include "ruutix/channels.h"
#include "ruutix/format.h"
#include "ruutix/state.h"
#include "tests/support/registry_fixture.h"

namespace format_test {

namespace {
platform::LocalDateTime g_now{2008, 3, 2, 12, 0, 0};
platform::LocalDateTime TestNow() { return g_now; }
}  // namespace

void SetTestTime(const TestTime& t) {
  g_now = platform::LocalDateTime{t.year, t.month, t.day, t.hour, t.minute, t.second};
}

void FormatFixture::SetUp() {
  test_support::ClearTestRegistry();
  ASSERT_TRUE(ruutix::LoadState());
  platform::OverrideClock(nullptr, &TestNow);
}

void FormatFixture::TearDown() {
  platform::OverrideClock(nullptr, nullptr);
  ruutix::UnloadState();
  test_support::ClearTestRegistry();
}

void FormatFixture::SetListing(const std::string& layout, const std::string& row_count,
                               const std::string& file_output,
                               const std::string& row_template) {
  using namespace ruutix;
  CopyText(g_buffers.Layout, kLayoutBytes, layout.c_str());
  CopyText(g_buffers.RowCount, kRowCountBytes, row_count.c_str());
  CopyText(g_buffers.FileOutput, kFileOutputBytes, file_output.c_str());
  CopyText(g_buffers.RowTemplate, kRowTemplateBytes, row_template.c_str());
  for (int p = 1; p <= kLastPosition; ++p)
    g_buffers.Selected[p] = strstr(g_buffers.Layout, ChannelTable[p]) ? '1' : '0';
}

void FormatFixture::SetRecord(int position, const std::string& record) {
  ruutix::g_slots.Record[position] = record;
}

std::string FormatFixture::CallAt(const TestTime& t) {
  SetTestTime(t);
  ruutix::FormatIfDue();
  return ruutix::g_buffers.ResultText;
}

std::string FormatFixture::PassAt(const TestTime& t) {
  ruutix::g_buffers.LastMinute[0] = '\0';
  return CallAt(t);
}

bool FormatFixture::AllReady() const {
  for (int p = 0; p < ruutix::kChannelPositions; ++p)
    if (ruutix::g_slots.Ready[p].load() != 1) return false;
  return true;
}

bool FormatFixture::NoneReady() const {
  for (int p = 0; p < ruutix::kChannelPositions; ++p)
    if (ruutix::g_slots.Ready[p].load() != 0) return false;
  return true;
}

}  // namespace format_test
