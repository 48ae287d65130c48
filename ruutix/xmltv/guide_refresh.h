// The refresh stage in guide mode: a streamed read of each guide source (a
// file or an http(s) URL, gzipped or not), one after another, rebuilds the
// records of the selected slots from the refresh's instant on. A slot
// takes the first source, in the setting's order, whose channel for it has
// a programme on air or to come; when none has, the first whose channel
// has rows at all (those after its ended programmes, or " -").
//
// A source that cannot be read, fetched or parsed, or that is no guide
// with programmes, fails: the slots it fed at the last refresh keep their
// records (unless a source before it now has programmes for them), the
// others are rebuilt from the sources that were read, and the refresh
// counts as failed (the next one 15 minutes on). A map that could not be
// read, every source failing, or no selected channel with a programme from
// then on in any source fails the refresh and leaves every record as it
// was.
//
// A URL source keeps its last good guide on disk (guide_copy.h) and is
// fetched on the copy's validators: a 304 is a success that parses nothing
// (the slots it fed keep their records). While the source has given no
// records yet (the first refresh after a start), a source that fails, or
// answers 304, is read from its copy instead, if some programme of the
// copy has not ended; a failed source still fails the refresh (the next
// one 15 minutes on).
#pragma once

#include <stddef.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/byte_source.h"
#include "platform/clock.h"
#include "ruutix/listing/channel_records.h"
#include "ruutix/listing/listing_settings.h"
#include "ruutix/xmltv/channel_map.h"
#include "ruutix/xmltv/guide_read.h"
#include "ruutix/xmltv/guide_records.h"

namespace ruutix {

// The most that a URL's reply may take: until its first byte, and in all
// (a file's reading has the same total).
const int kGuideFirstByteMs = 30 * 1000;
const int kGuideTotalMs = 5 * 60 * 1000;
// Elements nested deeper than this fail the read.
const int kGuideMaxDepth = 64;

// The machine's time zone (platform::UtcToLocalWallTime), as the
// shipped library converts a guide's instants.
UtcToLocalFn SystemUtcToLocal();

// Whether `source` is an http:// or https:// URL (either case).
bool IsGuideUrl(const char* source);

// The raw bytes of `source`: its download when it is a URL (with the
// budgets above), else the file, when it is a regular one. Null when it
// cannot be opened; `not_regular`, when given, is set when the path names a
// FIFO, a pipe or a device, which is never read.
std::unique_ptr<platform::ByteSource> OpenGuideSource(const char* source,
                                                      bool* not_regular = nullptr);

// One source's read for a refresh: the read, and whether it gives records
// (read whole, a <tv> guide with programmes).
struct GuideSourceRead {
  GuideRead read;
  bool ok = false;
  // A 304: the slots the source fed keep their records, and it has not failed.
  bool unchanged = false;
  // `read` is of the copy on disk, standing in for a source that failed.
  bool failed_to_copy = false;
};

// What a source's read keeps: the slots' tags and selection, the window.
struct GuideReadScope {
  const SlotTags* tags;
  const ChannelSelection* selected;
  int64_t keep_from, keep_until;
};

class GuideRefresh {
 public:
  // `sources`: [1, kMaxGuideSources] paths or URLs, in precedence order.
  // `map_ok` false: the map file could not be read (every refresh fails).
  GuideRefresh(const std::vector<std::string>& sources, const ChannelMap& map, bool map_ok);
  // One source.
  GuideRefresh(const char* source, const ChannelMap& map, bool map_ok)
      : GuideRefresh(std::vector<std::string>(1, source), map, map_ok) {}

  // Whether every source was read and some slot has programmes.
  bool Refresh(const ListingSettings& settings, ChannelRecords* records,
               const platform::Clock& clock);
  // The same with the raw bytes of the first source already opened (null:
  // it could not be opened); the others are opened as Refresh opens them.
  bool RefreshFrom(std::unique_ptr<platform::ByteSource> raw, const ListingSettings& settings,
                   ChannelRecords* records, const platform::Clock& clock);

  // The UTC seconds by which the next refresh must come, set by the last
  // refresh that put records in place (kLatestInstant: no such need).
  int64_t refresh_by() const { return refresh_by_; }
  // Whether the last refresh put records in place (all of them, or those
  // of the sources read when others failed).
  bool placed_records() const { return placed_records_; }

  const std::vector<std::string>& sources() const { return sources_; }
  const ChannelMap& map() const { return map_; }
  bool map_ok() const { return map_ok_; }

  // The UTC to local conversion (the system's; tests may set another).
  UtcToLocalFn to_local;
  // Where a URL source's copy is kept ("": nowhere); the user's cache folder.
  std::string copy_folder;

 private:
  // The slot's source at no refresh yet, or after one that gave it none.
  static const int kNoSource = -1;

  bool RefreshSources(std::unique_ptr<platform::ByteSource>* first_raw,
                      const ListingSettings& settings, ChannelRecords* records,
                      const platform::Clock& clock);
  // Source `index` opened and read: the one step of a refresh that opens
  // a source. `held`: some slot holds records the source gave.
  GuideSourceRead ReadSource(size_t index, const GuideReadScope& scope, bool held,
                             const ListingSettings& settings, int64_t now);
  // A URL source through its copy on disk.
  GuideSourceRead ReadUrl(size_t index, const GuideReadScope& scope, bool held,
                          const ListingSettings& settings, int64_t now);
  GuideSourceRead ReadOpened(std::unique_ptr<platform::ByteSource> raw,
                             const GuideReadScope& scope) const;
  // Whether a read gives some selected slot a programme that has not ended.
  bool GivesProgrammeAhead(const GuideSourceRead& source, const ListingSettings& settings,
                           int64_t now);

  std::vector<std::string> sources_;
  ChannelMap map_;
  bool map_ok_;
  GuideRecords builder_;
  int64_t refresh_by_ = kLatestInstant;
  bool placed_records_ = false;
  // Per slot, the index of the source whose records it holds.
  int fed_by_[kSlotCount];
};

}  // namespace ruutix
