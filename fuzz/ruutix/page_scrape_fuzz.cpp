// The refresh stage on a page pair from the fuzzer, served through the page
// fetch seam. Input: one byte that picks the site page (and link support),
// then the current-day page, a zero byte, and the next-day page.
//
// Whatever the pages hold, every slot of the page keeps its old record when
// the page fails, and otherwise gets a well-formed record: day key, the
// before-sentinel first, the after-sentinel last. And the row template
// filled from its pieces, with values cut from the current-day page, is the
// row the three ReplaceAll calls make.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <memory>
#include <string>

#include "platform/clock.h"
#include "ruutix/listing/channel_records.h"
#include "ruutix/listing/channels.h"
#include "ruutix/listing/listing_settings.h"
#include "ruutix/listing/row_template.h"
#include "ruutix/site/site_refresh.h"
#include "ruutix/text/bounded_text.h"
#include "ruutix/text/replace_all.h"

namespace {

const char kOldRecord[] = "old record";
std::string g_current;
std::string g_next;

ruutix::FetchResult ServeInput(void*, const char* url, char* buffer, size_t capacity,
                               size_t* length) {
  const std::string& page = strstr(url, "sh=all") ? g_current : g_next;
  if (page.size() > capacity) return ruutix::FetchResult::kTooLong;
  memcpy(buffer, page.data(), page.size());
  *length = page.size();
  return ruutix::FetchResult::kPage;
}

platform::LocalDateTime FixedLocal(void*) { return {2008, 3, 2, 20, 45, 30}; }
// Only the local reading is used.
platform::Clock FixedClock() {
  return {platform::SystemClock().utc_now, &FixedLocal, nullptr};
}

void CheckRecord(const std::string& record) {
  // "YYMMDD<rEt>-999" ... "<rEt>9999" sentinel "<rEt>"
  if (record.size() < 6 + 5 + 4 + 5 + 4 + 5) __builtin_trap();
  if (record.compare(6, 9, "<rEt>-999") != 0) __builtin_trap();
  if (record.compare(record.size() - 5, 5, "<rEt>") != 0) __builtin_trap();
  size_t last = record.rfind("<rEt>9999", record.size() - 5);
  if (last == std::string::npos || last < 6) __builtin_trap();
  if (record.find('\0') != std::string::npos) __builtin_trap();
}

// The template's row from its pieces against the three replacements in
// order (a cut row ending in "%b").
void CheckRowTemplate(const char* row_template, const std::string& values_text) {
  static ruutix::RowTemplate* pieces = new ruutix::RowTemplate();
  static char row[ruutix::kRowTextBytes], scratch[ruutix::kRowTextBytes];
  static char expected[ruutix::kRowTextBytes];
  const std::string time = values_text.substr(0, 5);
  const std::string title = values_text.substr(time.size(), 700);
  const std::string link = values_text.substr(time.size() + title.size(), 300);
  const ruutix::RowValues values{time.c_str(), title.c_str(), link.c_str()};
  pieces->Use(row_template);
  pieces->Fill(values, row, scratch);

  ruutix::CopyText(expected, sizeof expected, row_template);
  const char* const tags[] = {"[aika]", "[ohjelma]", "[linkki]"};
  const char* const texts[] = {values.time, values.title, values.link};
  bool whole = true;
  for (int i = 0; i < 3; ++i)
    whole = ruutix::ReplaceAll(expected, sizeof expected, tags[i], texts[i], scratch,
                               sizeof scratch) &&
            whole;
  size_t length = strlen(expected);
  if (!whole && length >= 2) memcpy(expected + length - 2, "%b", 2);
  if (strcmp(row, expected) != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ruutix::ChannelRecords* records = new ruutix::ChannelRecords();
  if (size < 1) return 0;

  const int page_index = data[0] % ruutix::kPageCount;
  const bool links = (data[0] & 0x80) != 0;
  std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  size_t zero = input.find('\0');
  g_current = input.substr(0, zero);
  g_next = zero == std::string::npos ? std::string() : input.substr(zero + 1);
  size_t second = g_next.find('\0');
  std::string row_template = second == std::string::npos ? "" : g_next.substr(second + 1);
  g_next = g_next.substr(0, second);

  // A layout of every tag on the chosen page.
  std::string layout;
  for (int p = 1; p <= ruutix::kLastPosition; ++p)
    if (ruutix::PlaceOfPosition(p).page_index == page_index) {
      layout += ruutix::kChannelTable[p];
      records->record[p] = kOldRecord;
    }
  // Only that page: an instance of its own each time, so no page stays
  // needed from an earlier input.
  std::unique_ptr<ruutix::RefreshStage> stage =
      std::make_unique<ruutix::RefreshStage>("127.0.0.1:18080");
  const ruutix::ListingSettings settings = ruutix::ReadListingSettings(
      "3", "e", links ? "k" : "e", row_template.c_str(), layout.c_str());
  CheckRowTemplate(settings.row_template, g_current);
  const bool failed = !stage->Refresh(settings, records, {&ServeInput, nullptr}, FixedClock());
  // A tag of this page may also match one on another page, which is then
  // fetched too, and either page may be the one that failed. So a failed
  // refresh leaves this page's slots all old or all fresh, never a mix.
  bool all_old = true;
  for (int p = 1; p <= ruutix::kLastPosition; ++p)
    if (ruutix::PlaceOfPosition(p).page_index == page_index && records->record[p] != kOldRecord)
      all_old = false;
  if (failed && all_old) return 0;
  for (int p = 1; p <= ruutix::kLastPosition; ++p)
    if (ruutix::PlaceOfPosition(p).page_index == page_index && settings.channels.selected[p])
      CheckRecord(records->record[p]);
  return 0;
}
