// A guide refresh on a guide from the fuzzer (XML, or gzip by its magic
// bytes), read from memory, at a fixed clock in a fixed zone. The layout
// shows every tag of the built-in map, those outside the table included.
// Each guide is read twice: as the native build reads it, and as the
// Windows build does, through XmlFeed (what the Windows stream hands the
// system's reader), the feed's output read here by the native reader.
//
// Whatever the guide holds, a failed refresh leaves every record as it was,
// and a successful one gives each selected slot its held record or a
// well-formed one: day key, the before-sentinel first, the after-sentinel
// last, no zero byte, no more than the record's room, a row span per row,
// the spans one after another without gaps. Both reads give the same
// outcome and the same records.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/byte_source.h"
#include "platform/clock.h"
#include "platform/xml_bytes.h"
#include "platform/xml_feed.h"
#include "ruutix/listing/capacities.h"
#include "ruutix/listing/channel_records.h"
#include "ruutix/listing/listing_settings.h"
#include "ruutix/listing/record_format.h"
#include "ruutix/xmltv/channel_map.h"
#include "ruutix/xmltv/guide_bytes.h"
#include "ruutix/xmltv/guide_refresh.h"
#include "tests/support/memory_source.h"

namespace {

const char kOldRecord[] = "old record";
// Small pieces, so texts and names come cut between reads.
const size_t kPieceBytes = 97;

// 2026-03-10 18:45:30 UTC.
uint64_t FixedUtc(void*) { return 134176419300000000ull; }
platform::Clock FixedClock() { return {&FixedUtc, platform::SystemClock().local_now, nullptr}; }

// Helsinki's winter time, fixed: the fuzzer's result must not hang on the
// machine's zone.
bool PlusTwoHours(void*, int64_t utc, platform::LocalDateTime* local) {
  int64_t t = utc + 2 * 3600;
  int64_t days = t >= 0 ? t / 86400 : (t - 86399) / 86400;
  int64_t seconds = t - days * 86400;
  int64_t z = days + 719468, era = (z >= 0 ? z : z - 146096) / 146097, doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
  int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  int64_t y = yoe + era * 400 + (m <= 2);
  if (y < 1601 || y > 30827) return false;
  *local = platform::LocalDateTime{static_cast<int>(y), m, d, static_cast<int>(seconds / 3600),
                                   static_cast<int>(seconds % 3600 / 60),
                                   static_cast<int>(seconds % 60)};
  return true;
}

// The unpacked guide as the Windows stream gives it to the system's reader:
// XmlFeed's output, read in the stream's pieces. A refusal of the feed's is
// a failed read (the Windows reader then fails the parse).
class FedSource : public platform::ByteSource {
 public:
  // *beyond_cap is set when the output holds a run longer than the cap.
  FedSource(std::string_view raw, bool* beyond_cap)
      : beyond_cap_(beyond_cap), unpacked_(ruutix::OpenGuideBytes(
            std::make_unique<test_support::MemorySource>(raw, kPieceBytes))) {}

  long Read(char* buffer, size_t capacity) override {
    while (at_ == pending_.size()) {
      if (ended_ || !unpacked_) return failed_ || !unpacked_ ? -1 : 0;
      pending_.clear();
      at_ = 0;
      char chunk[kStreamChunk];
      long got = unpacked_->Read(chunk, sizeof chunk);
      platform::XmlFeedStatus status;
      if (got < 0) {
        ended_ = failed_ = true;
        continue;
      }
      if (got == 0) {
        ended_ = true;
        status = feed_.Finish(&pending_);
      } else {
        status = feed_.Feed(chunk, static_cast<size_t>(got), &pending_);
      }
      if (status != platform::kXmlFeedOk) ended_ = failed_ = true;
      // The system's reader has no run cap of its own; a run the feed's
      // references made longer than the cap is read there, not here.
      if (!output_run_.Add(reinterpret_cast<const unsigned char*>(pending_.data()),
                           pending_.size()))
        *beyond_cap_ = true;
    }
    size_t n = pending_.size() - at_ < capacity ? pending_.size() - at_ : capacity;
    memcpy(buffer, pending_.data() + at_, n);
    at_ += n;
    return static_cast<long>(n);
  }

 private:
  static const size_t kStreamChunk = 16 * 1024;  // as the Windows stream reads
  bool* beyond_cap_;
  std::unique_ptr<platform::ByteSource> unpacked_;
  platform::XmlFeed feed_;
  platform::XmlRunCap output_run_{platform::kXmlUtf8};
  std::string pending_;
  size_t at_ = 0;
  bool ended_ = false;
  bool failed_ = false;
};

void CheckRecord(const std::string& record, const std::vector<ruutix::GuideRowSpan>& spans) {
  if (record == kOldRecord) return;  // a channel the guide does not hold
  if (record.size() < 6 + 5 + 4 + 5 + 4 + 5) __builtin_trap();
  if (record.size() > 2 * ruutix::kRecordPartBytes) __builtin_trap();
  if (record.compare(6, 9, "<rEt>-999") != 0) __builtin_trap();
  if (record.compare(record.size() - 5, 5, "<rEt>") != 0) __builtin_trap();
  size_t last = record.rfind("<rEt>9999", record.size() - 5);
  if (last == std::string::npos || last < 6) __builtin_trap();
  if (record.find('\0') != std::string::npos) __builtin_trap();
  size_t rows = 0;
  for (size_t at = record.find("<rEt>"); at != std::string::npos; at = record.find("<rEt>", at + 5))
    ++rows;
  if (spans.size() + 1 != rows) __builtin_trap();
  for (size_t i = 0; i < spans.size(); ++i) {
    // Only the after-sentinel behind a "-" row that lasts for ever is empty.
    if (spans[i].start >= spans[i].end && spans[i].start != ruutix::kLatestInstant)
      __builtin_trap();
    if (i > 0 && spans[i].start != spans[i - 1].end) __builtin_trap();
  }
}

ruutix::ChannelRecords* NewRecords(const ruutix::ChannelMap& map) {
  auto* r = new ruutix::ChannelRecords();
  for (const ruutix::MapLine& line : map.lines()) r->tags.Add(line.tag.c_str());
  r->guide_records = true;
  return r;
}

void Reset(ruutix::ChannelRecords* records) {
  for (int p = 1; p < ruutix::kSlotCount; ++p) {
    records->record[p] = kOldRecord;
    records->row_spans[p].clear();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ruutix::ChannelMap* map = [] {
    auto* m = new ruutix::ChannelMap();
    if (!m->Read(ruutix::kBuiltInChannelMap, ruutix::kBuiltInChannelMapLength)) __builtin_trap();
    return m;
  }();
  static ruutix::ChannelRecords* records = NewRecords(*map);
  static ruutix::ChannelRecords* fed_records = NewRecords(*map);
  static std::string* layout = [] {
    auto* l = new std::string();
    for (const ruutix::MapLine& line : map->lines()) *l += line.tag + "%b";
    return l;
  }();

  static const ruutix::ListingSettings settings =
      ruutix::ReadListingSettings("3", "e", "k", "", layout->c_str(), &records->tags);

  Reset(records);
  Reset(fed_records);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  ruutix::GuideRefresh refresh("memory", *map, true);
  refresh.to_local = {&PlusTwoHours, nullptr};
  const bool ok = refresh.RefreshFrom(
      std::make_unique<test_support::MemorySource>(bytes, kPieceBytes), settings, records,
      FixedClock());
  for (int p = 1; p <= records->tags.LastSlot(); ++p) {
    if (!ok) {
      if (records->record[p] != kOldRecord) __builtin_trap();
    } else if (settings.channels.selected[p]) {
      CheckRecord(records->record[p], records->row_spans[p]);
    }
  }

  ruutix::GuideRefresh fed_refresh("memory", *map, true);
  fed_refresh.to_local = {&PlusTwoHours, nullptr};
  bool beyond_cap = false;
  const bool fed_ok = fed_refresh.RefreshFrom(std::make_unique<FedSource>(bytes, &beyond_cap),
                                              settings, fed_records, FixedClock());
  if (beyond_cap) return 0;
  if (fed_ok != ok) __builtin_trap();
  if (refresh.refresh_by() != fed_refresh.refresh_by()) __builtin_trap();
  for (int p = 1; p < ruutix::kSlotCount; ++p) {
    if (records->record[p] != fed_records->record[p]) __builtin_trap();
    const auto& a = records->row_spans[p];
    const auto& b = fed_records->row_spans[p];
    if (a.size() != b.size()) __builtin_trap();
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i].start != b[i].start || a[i].end != b[i].end || a[i].on_air != b[i].on_air)
        __builtin_trap();
  }
  return 0;
}
