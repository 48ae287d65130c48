// The refresh stage on a page pair from the fuzzer, served through the page
// fetch seam. Input: one byte that picks the site page (and link support),
// then the current-day page, a zero byte, and the next-day page.
//
// Whatever the pages hold, every slot of the page keeps its old record when
// the page fails, and otherwise gets a well-formed record: day key, the
// before-sentinel first, the after-sentinel last.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include "platform/clock.h"
#include "ruutix/channels.h"
#include "ruutix/refresh.h"
#include "ruutix/state.h"

namespace {

const char kOldRecord[] = "old record";
std::string g_current;
std::string g_next;

void ServeInput(const char* url, std::string* body) {
  *body = strstr(url, "sh=all") ? g_current : g_next;
}

uint64_t FixedUtc() { return 1ULL << 60; }  // always past any refresh interval
platform::LocalDateTime FixedLocal() { return {2008, 3, 2, 20, 45, 30}; }

bool Fits(const char* text, size_t capacity) { return strnlen(text, capacity) < capacity; }

void CheckRecord(const std::string& record) {
  // "YYMMDD<rEt>-999" ... "<rEt>9999" sentinel "<rEt>"
  if (record.size() < 6 + 5 + 4 + 5 + 4 + 5) __builtin_trap();
  if (record.compare(6, 9, "<rEt>-999") != 0) __builtin_trap();
  if (record.compare(record.size() - 5, 5, "<rEt>") != 0) __builtin_trap();
  size_t last = record.rfind("<rEt>9999", record.size() - 5);
  if (last == std::string::npos || last < 6) __builtin_trap();
  if (record.find('\0') != std::string::npos) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool loaded = ruutix::LoadState();
  if (!loaded || size < 1) return 0;
  platform::OverrideClock(&FixedUtc, &FixedLocal);
  ruutix::SetPageFetcherForTesting(&ServeInput);

  const int page_index = data[0] % ruutix::kPageCount;
  const bool links = (data[0] & 0x80) != 0;
  std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  size_t zero = input.find('\0');
  g_current = input.substr(0, zero);
  g_next = zero == std::string::npos ? std::string() : input.substr(zero + 1);
  size_t second = g_next.find('\0');
  std::string row_template = second == std::string::npos ? "" : g_next.substr(second + 1);
  g_next = g_next.substr(0, second);

  // A layout of every tag on the chosen page, and only that page fetched.
  std::string layout;
  for (int p = 1; p <= ruutix::kLastPosition; ++p)
    if (ruutix::PlaceOfPosition(p).page_index == page_index) {
      layout += ruutix::ChannelTable[p];
      ruutix::g_slots.Record[p] = kOldRecord;
    }
  memset(ruutix::g_page_needed, 0, sizeof ruutix::g_page_needed);
  ruutix::g_last_fetch = 0;
  ruutix::RefreshIfDue("3", "e", links ? "k" : "e", row_template.c_str(), layout.c_str());

  const bool failed = ruutix::g_refresh_minutes == 15;
  if (!failed && ruutix::g_refresh_minutes != 360) __builtin_trap();
  for (int p = 1; p <= ruutix::kLastPosition; ++p) {
    if (ruutix::PlaceOfPosition(p).page_index != page_index) continue;
    const std::string& record = ruutix::g_slots.Record[p];
    if (failed) {
      if (record != kOldRecord) __builtin_trap();
    } else if (ruutix::g_buffers.Selected[p] == '1') {
      CheckRecord(record);
    }
  }
  if (!Fits(ruutix::g_buffers.DayValue, ruutix::kDayValueBytes) ||
      !Fits(ruutix::g_buffers.PageUrl, ruutix::kPageUrlBytes) ||
      !Fits(ruutix::g_buffers.RowText, ruutix::kRowTextBytes) ||
      !Fits(ruutix::g_buffers.CellText, ruutix::kCellTextBytes))
    __builtin_trap();
  return 0;
}
