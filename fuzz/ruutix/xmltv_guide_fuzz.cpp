// A guide refresh on a guide from the fuzzer (XML, or gzip by its magic
// bytes), read from memory, at a fixed clock in a fixed zone. The layout
// shows every tag of the built-in map, those outside the table included.
//
// Whatever the guide holds, a failed refresh leaves every record as it was,
// and a successful one gives each selected slot a well-formed record: day
// key, the before-sentinel first, the after-sentinel last, no zero byte,
// no more than the record's room.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <memory>
#include <string>

#include "platform/byte_source.h"
#include "platform/clock.h"
#include "ruutix/listing/capacities.h"
#include "ruutix/listing/channel_records.h"
#include "ruutix/listing/listing_settings.h"
#include "ruutix/listing/record_format.h"
#include "ruutix/xmltv/channel_map.h"
#include "ruutix/xmltv/guide_refresh.h"

namespace {

const char kOldRecord[] = "old record";

class MemorySource : public platform::ByteSource {
 public:
  MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  long Read(char* buffer, size_t capacity) override {
    // Small pieces, so texts and names come cut between reads.
    size_t n = size_ - at_ < capacity ? size_ - at_ : capacity;
    if (n > 97) n = 97;
    memcpy(buffer, data_ + at_, n);
    at_ += n;
    return static_cast<long>(n);
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

platform::LocalDateTime FixedLocal(void*) { return {2026, 3, 10, 20, 45, 30}; }
// Only the local reading is used.
platform::Clock FixedClock() {
  return {platform::SystemClock().utc_now, &FixedLocal, nullptr};
}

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

void CheckRecord(const std::string& record) {
  if (record.size() < 6 + 5 + 4 + 5 + 4 + 5) __builtin_trap();
  if (record.size() > 2 * ruutix::kRecordPartBytes) __builtin_trap();
  if (record.compare(6, 9, "<rEt>-999") != 0) __builtin_trap();
  if (record.compare(record.size() - 5, 5, "<rEt>") != 0) __builtin_trap();
  size_t last = record.rfind("<rEt>9999", record.size() - 5);
  if (last == std::string::npos || last < 6) __builtin_trap();
  if (record.find('\0') != std::string::npos) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ruutix::ChannelMap* map = [] {
    auto* m = new ruutix::ChannelMap();
    if (!m->Read(ruutix::kBuiltInChannelMap, ruutix::kBuiltInChannelMapLength)) __builtin_trap();
    return m;
  }();
  static ruutix::ChannelRecords* records = [] {
    auto* r = new ruutix::ChannelRecords();
    for (const ruutix::MapLine& line : map->lines()) r->tags.Add(line.tag.c_str());
    r->guide_records = true;
    return r;
  }();
  static std::string* layout = [] {
    auto* l = new std::string();
    for (const ruutix::MapLine& line : map->lines()) *l += line.tag + "%b";
    return l;
  }();

  for (int p = 1; p < ruutix::kSlotCount; ++p) records->record[p] = kOldRecord;
  ruutix::GuideRefresh refresh("memory", *map, true);
  refresh.to_local = {&PlusTwoHours, nullptr};
  const ruutix::ListingSettings settings =
      ruutix::ReadListingSettings("3", "e", "k", "", layout->c_str(), &records->tags);
  const bool ok = refresh.RefreshFrom(std::make_unique<MemorySource>(data, size), settings,
                                      records, FixedClock());
  for (int p = 1; p <= records->tags.LastSlot(); ++p) {
    if (!ok) {
      if (records->record[p] != kOldRecord) __builtin_trap();
    } else if (settings.channels.selected[p]) {
      CheckRecord(records->record[p]);
    }
  }
  return 0;
}
