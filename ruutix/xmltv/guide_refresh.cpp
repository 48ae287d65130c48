#include "ruutix/xmltv/guide_refresh.h"

#include <utility>
#include <vector>

#include "platform/cache_files.h"
#include "platform/file_source.h"
#include "platform/guide_download.h"
#include "platform/local_time.h"
#include "platform/xml_events.h"
#include "ruutix/text/ascii_case.h"
#include "ruutix/xmltv/guide_bytes.h"
#include "ruutix/xmltv/guide_copy.h"
#include "ruutix/xmltv/guide_read.h"
#include "ruutix/xmltv/guide_reader.h"

namespace ruutix {

namespace {

bool AnySelected(const ListingSettings& settings, const ChannelRecords& records) {
  for (int p = 1; p <= records.tags.LastSlot(); ++p)
    if (settings.channels.selected[p]) return true;
  return false;
}

// How much a source's record gives its slot, lowest first: its channel
// alone, the rows "-" after programmes that have ended, a programme on
// air or to come. A slot takes the first source of the highest rank.
enum RecordRank { kChannelOnly, kEndedRows, kHoldsProgramme };

RecordRank RankOf(bool guide_rows, const std::vector<GuideRowSpan>& spans) {
  for (const GuideRowSpan& span : spans)
    if (span.on_air) return kHoldsProgramme;
  return guide_rows ? kEndedRows : kChannelOnly;
}

bool SystemWallTime(void*, int64_t utc_seconds, platform::LocalDateTime* local) {
  return platform::UtcToLocalWallTime(utc_seconds, local);
}

}  // namespace

UtcToLocalFn SystemUtcToLocal() { return {&SystemWallTime, nullptr}; }

bool IsGuideUrl(const char* source) {
  return StartsWithNoCase(source, "http://") || StartsWithNoCase(source, "https://");
}

GuideRefresh::GuideRefresh(const std::vector<std::string>& sources, const ChannelMap& map,
                           bool map_ok)
    : to_local(SystemUtcToLocal()),
      copy_folder(platform::RuutixCacheFolder()),
      sources_(sources),
      map_(map),
      map_ok_(map_ok) {
  for (int& source : fed_by_) source = kNoSource;
}

std::unique_ptr<platform::ByteSource> OpenGuideSource(const char* source, bool* not_regular) {
  if (IsGuideUrl(source))
    return platform::OpenDownload(source, platform::DownloadLimits{kGuideFirstByteMs, kGuideTotalMs});
  platform::FileOpenResult result = platform::kFileOpened;
  std::unique_ptr<platform::ByteSource> file =
      platform::OpenFileSource(source, kGuideTotalMs, &result);
  if (not_regular) *not_regular = result == platform::kFileNotRegular;
  return file;
}

bool GuideRefresh::Refresh(const ListingSettings& settings, ChannelRecords* records,
                           const platform::Clock& clock) {
  return RefreshSources(nullptr, settings, records, clock);
}

bool GuideRefresh::RefreshFrom(std::unique_ptr<platform::ByteSource> raw,
                               const ListingSettings& settings, ChannelRecords* records,
                               const platform::Clock& clock) {
  return RefreshSources(&raw, settings, records, clock);
}

GuideSourceRead GuideRefresh::ReadSource(size_t index, const GuideReadScope& scope, bool held,
                                         const ListingSettings& settings, int64_t now) {
  if (IsGuideUrl(sources_[index].c_str())) return ReadUrl(index, scope, held, settings, now);
  return ReadOpened(OpenGuideSource(sources_[index].c_str()), scope);
}

GuideSourceRead GuideRefresh::ReadUrl(size_t index, const GuideReadScope& scope, bool held,
                                      const ListingSettings& settings, int64_t now) {
  const std::string& url = sources_[index];
  GuideCopy copy(url, copy_folder);
  const CopyInfo info = copy.Info();
  platform::DownloadReply reply;
  const platform::DownloadLimits limits{kGuideFirstByteMs, kGuideTotalMs};
  std::unique_ptr<platform::ByteSource> download = platform::OpenDownload(
      url.c_str(), limits, nullptr, info.present ? &info.validators : nullptr, &reply);
  GuideSourceRead source = ReadOpened(copy.Record(std::move(download)), scope);
  if (source.ok) {
    // Kept only when the guide feeds some selected slot; a folder that
    // cannot be written loses the copy only.
    for (int p = 1; p <= scope.tags->LastSlot(); ++p)
      if ((*scope.selected).selected[p] && source.read.reader->ChannelOfSlot(p)) {
        copy.Keep(reply.validators, now);
        break;
      }
    return source;
  }
  // Not modified: the held records stay as they are, unless their room
  // cut them short (they must be rebuilt before their last row ends).
  if (reply.not_modified && held && refresh_by_ == kLatestInstant) {
    source.unchanged = true;
    return source;
  }
  if (held && !reply.not_modified) return source;
  // From the copy, which a 304 says is the source's guide. Without held
  // records, a copy whose programmes have all ended is not shown.
  GuideSourceRead from_copy = ReadOpened(copy.Open(), scope);
  if (from_copy.ok && !held && !GivesProgrammeAhead(from_copy, settings, now))
    from_copy.ok = false;
  from_copy.failed_to_copy = from_copy.ok && !reply.not_modified;
  return from_copy;
}

bool GuideRefresh::GivesProgrammeAhead(const GuideSourceRead& source,
                                       const ListingSettings& settings, int64_t now) {
  std::string record;
  std::vector<GuideRowSpan> spans;
  for (int p = 1; p < kSlotCount; ++p) {
    if (!settings.channels.selected[p]) continue;
    const GuideChannel* channel = source.read.reader->ChannelOfSlot(p);
    if (!channel) continue;
    int64_t by = kLatestInstant;
    builder_.Build(channel, now, settings, to_local, &record, &spans, &by);
    for (const GuideRowSpan& span : spans)
      if (span.on_air && span.end > now) return true;
  }
  return false;
}

GuideSourceRead GuideRefresh::ReadOpened(std::unique_ptr<platform::ByteSource> raw,
                                         const GuideReadScope& scope) const {
  GuideSourceRead source;
  source.read = ReadGuide(std::move(raw), map_, *scope.tags, *scope.selected, scope.keep_from,
                          scope.keep_until);
  source.ok = source.read.opened && source.read.result == platform::kXmlOk &&
              source.read.reader->IsGuide();
  return source;
}

bool GuideRefresh::RefreshSources(std::unique_ptr<platform::ByteSource>* first_raw,
                                  const ListingSettings& settings, ChannelRecords* records,
                                  const platform::Clock& clock) {
  placed_records_ = false;
  // Nothing is opened when nothing is to be read.
  if (!AnySelected(settings, *records)) return true;
  if (!map_ok_) return false;

  const int64_t now = platform::UnixSecondsOfFileTime(clock.UtcNow());
  GuideReadScope scope = {&records->tags, &settings.channels, 0, 0};
  GuideWindow(now, &scope.keep_from, &scope.keep_until);

  // Built aside, put in place only when some channel has programmes. Each
  // source is read and dropped before the next, so one reader is held at
  // a time, as with one source.
  std::string built[kSlotCount];
  std::vector<GuideRowSpan> spans[kSlotCount];
  int source_of[kSlotCount];  // the source of built[p], or kNoSource
  for (int& source : source_of) source = kNoSource;
  RecordRank rank_of[kSlotCount] = {};  // built[p]'s; kHoldsProgramme decides the slot
  bool keep[kSlotCount] = {};           // held for the failed source that fed it: decided
  std::string later;                    // a later source's record, until ranked
  std::vector<GuideRowSpan> later_spans;
  int64_t refresh_by = kLatestInstant;
  bool any = false, any_read = false, all_read = true, all_unchanged = true;
  const int last = records->tags.LastSlot();
  for (size_t s = 0; s < sources_.size(); ++s) {
    bool held = false;
    for (int p = 1; p <= last; ++p)
      held = held || (fed_by_[p] == static_cast<int>(s) && !records->record[p].empty());
    const GuideSourceRead source = s == 0 && first_raw
                                       ? ReadOpened(std::move(*first_raw), scope)
                                       : ReadSource(s, scope, held, settings, now);
    any_read = any_read || source.ok;
    all_unchanged = all_unchanged && source.unchanged;
    all_read = all_read && (source.ok || source.unchanged) && !source.failed_to_copy;
    for (int p = 1; p <= last; ++p) {
      if (!settings.channels.selected[p] || rank_of[p] == kHoldsProgramme || keep[p]) continue;
      if (!source.ok) {
        // What this source gave the slot stands for what it would give now.
        keep[p] = fed_by_[p] == static_cast<int>(s) && !records->record[p].empty();
        continue;
      }
      const GuideChannel* channel = source.read.reader->ChannelOfSlot(p);
      if (!channel) continue;
      // Of equal ranks, the first source's record stands.
      const bool first = source_of[p] == kNoSource;
      std::string* record = first ? &built[p] : &later;
      std::vector<GuideRowSpan>* record_spans = first ? &spans[p] : &later_spans;
      int64_t by = refresh_by;
      const bool rows = builder_.Build(channel, now, settings, to_local, record, record_spans, &by);
      const RecordRank rank = RankOf(rows, *record_spans);
      any = any || rows;
      if (!first && rank <= rank_of[p]) continue;
      if (!first) {
        built[p].swap(later);
        spans[p].swap(later_spans);
      }
      source_of[p] = static_cast<int>(s);
      rank_of[p] = rank;
      refresh_by = by;
    }
  }
  // Every source answered 304: the records stand as they are.
  if (all_unchanged) return true;
  if (!any_read || !any) return false;

  for (int p = 1; p <= last; ++p) {
    if (!settings.channels.selected[p] || keep[p] || source_of[p] != kNoSource) continue;
    // A channel no source holds keeps the rows read before.
    keep[p] = !records->record[p].empty();
    if (!keep[p])
      builder_.Build(nullptr, now, settings, to_local, &built[p], &spans[p], &refresh_by);
  }
  for (int p = 1; p < kSlotCount; ++p) {
    if (keep[p]) continue;
    records->record[p].swap(built[p]);
    records->row_spans[p].swap(spans[p]);
    fed_by_[p] = source_of[p];
  }
  refresh_by_ = refresh_by;
  placed_records_ = true;
  return all_read;
}

}  // namespace ruutix
