// The refresh stage in guide mode: one streamed read of the guide (a file
// or an http(s) URL, gzipped or not) rebuilds the records of the selected
// slots from the refresh's instant on. A source that cannot be read,
// fetched or parsed, a map that could not be read, or a guide in which no
// selected channel has a programme from then on fails the refresh and
// leaves every record as it was.
//
// A URL source keeps its last good guide on disk (guide_copy.h) and is
// fetched on the copy's validators: a 304 is a success that parses nothing.
// While no records are held yet (the first refresh after a start), a
// source that fails, or answers 304, is read from the copy instead; a
// failed source still fails the refresh (the next one in 15 minutes).
#pragma once

#include <memory>
#include <string>

#include "platform/byte_source.h"
#include "platform/clock.h"
#include "ruutix/listing/channel_records.h"
#include "ruutix/listing/listing_settings.h"
#include "ruutix/xmltv/channel_map.h"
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

class GuideRefresh {
 public:
  // `map_ok` false: the map file could not be read (every refresh fails).
  GuideRefresh(const char* source, const ChannelMap& map, bool map_ok);

  bool Refresh(const ListingSettings& settings, ChannelRecords* records,
               const platform::Clock& clock);
  // The same from the raw bytes of a source already opened (null: the
  // source could not be opened).
  bool RefreshFrom(std::unique_ptr<platform::ByteSource> raw, const ListingSettings& settings,
                   ChannelRecords* records, const platform::Clock& clock);

  // The UTC seconds by which the next refresh must come, set by the last
  // refresh that put records in place (kLatestInstant: no such need).
  int64_t refresh_by() const { return refresh_by_; }

  const std::string& source() const { return source_; }
  const ChannelMap& map() const { return map_; }
  bool map_ok() const { return map_ok_; }

  // The UTC to local conversion (the system's; tests may set another).
  UtcToLocalFn to_local;
  // Where a URL source's copy is kept ("": nowhere); the user's cache folder.
  std::string copy_folder;

 private:
  bool RefreshFromUrl(const ListingSettings& settings, ChannelRecords* records,
                      const platform::Clock& clock);
  // RefreshFrom; with `needs_programme_ahead`, a guide none of whose
  // selected channels has a programme that has not ended fails too.
  bool Read(std::unique_ptr<platform::ByteSource> raw, const ListingSettings& settings,
            ChannelRecords* records, const platform::Clock& clock, bool needs_programme_ahead);

  std::string source_;
  ChannelMap map_;
  bool map_ok_;
  GuideRecords builder_;
  int64_t refresh_by_ = kLatestInstant;
};

}  // namespace ruutix
