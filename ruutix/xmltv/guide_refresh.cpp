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

bool HoldsRecords(const ListingSettings& settings, const ChannelRecords& records) {
  for (int p = 1; p <= records.tags.LastSlot(); ++p)
    if (settings.channels.selected[p] && !records.record[p].empty()) return true;
  return false;
}

// Whether some programme of `spans` has not ended at `now`.
bool ProgrammeAhead(const std::vector<GuideRowSpan>& spans, int64_t now) {
  for (const GuideRowSpan& span : spans)
    if (span.on_air && span.end > now) return true;
  return false;
}

bool SystemWallTime(void*, int64_t utc_seconds, platform::LocalDateTime* local) {
  return platform::UtcToLocalWallTime(utc_seconds, local);
}

}  // namespace

UtcToLocalFn SystemUtcToLocal() { return {&SystemWallTime, nullptr}; }

bool IsGuideUrl(const char* source) {
  return StartsWithNoCase(source, "http://") || StartsWithNoCase(source, "https://");
}

GuideRefresh::GuideRefresh(const char* source, const ChannelMap& map, bool map_ok)
    : to_local(SystemUtcToLocal()),
      copy_folder(platform::RuutixCacheFolder()),
      source_(source),
      map_(map),
      map_ok_(map_ok) {}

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
  // Nothing is opened when nothing is to be read.
  if (!AnySelected(settings, *records)) return true;
  if (!map_ok_) return false;
  if (IsGuideUrl(source_.c_str())) return RefreshFromUrl(settings, records, clock);
  return RefreshFrom(OpenGuideSource(source_.c_str()), settings, records, clock);
}

bool GuideRefresh::RefreshFromUrl(const ListingSettings& settings, ChannelRecords* records,
                                  const platform::Clock& clock) {
  GuideCopy copy(source_, copy_folder);
  const CopyInfo info = copy.Info();
  platform::DownloadReply reply;
  const bool held = HoldsRecords(settings, *records);
  const platform::DownloadLimits limits{kGuideFirstByteMs, kGuideTotalMs};
  std::unique_ptr<platform::ByteSource> download = platform::OpenDownload(
      source_.c_str(), limits, nullptr, info.present ? &info.validators : nullptr, &reply);
  if (RefreshFrom(copy.Record(std::move(download)), settings, records, clock)) {
    // A folder that cannot be written loses the copy only.
    copy.Keep(reply.validators, platform::UnixSecondsOfFileTime(clock.UtcNow()));
    return true;
  }
  // Not modified: the held records stay as they are, unless their room
  // cut them short (they must be rebuilt before their last row ends).
  if (reply.not_modified && held && refresh_by_ == kLatestInstant) return true;
  if (held && !reply.not_modified) return false;
  // From the copy, which a 304 says is the source's guide. Without held
  // records, a copy whose programmes have all ended is not shown.
  const bool read = Read(copy.Open(), settings, records, clock, !held);
  return read && reply.not_modified;
}

bool GuideRefresh::RefreshFrom(std::unique_ptr<platform::ByteSource> raw,
                               const ListingSettings& settings, ChannelRecords* records,
                               const platform::Clock& clock) {
  return Read(std::move(raw), settings, records, clock, false);
}

bool GuideRefresh::Read(std::unique_ptr<platform::ByteSource> raw, const ListingSettings& settings,
                        ChannelRecords* records, const platform::Clock& clock,
                        bool needs_programme_ahead) {
  if (!AnySelected(settings, *records)) return true;  // nothing to read for
  if (!map_ok_) return false;

  const int64_t now = platform::UnixSecondsOfFileTime(clock.UtcNow());
  int64_t keep_from, keep_until;
  GuideWindow(now, &keep_from, &keep_until);
  GuideRead read =
      ReadGuide(std::move(raw), map_, records->tags, settings.channels, keep_from, keep_until);
  if (!read.opened || read.result != platform::kXmlOk) return false;
  const GuideReader* reader = read.reader.get();
  if (!reader->IsGuide()) return false;

  // Built aside, put in place only when some channel has programmes. A
  // slot whose channel the guide no longer holds keeps the rows it holds.
  std::string built[kSlotCount];
  std::vector<GuideRowSpan> spans[kSlotCount];
  int64_t refresh_by = kLatestInstant;
  bool keep[kSlotCount] = {};
  bool any = false, ahead = false;
  for (int p = 1; p <= records->tags.LastSlot(); ++p) {
    if (!settings.channels.selected[p]) continue;
    const GuideChannel* channel = reader->ChannelOfSlot(p);
    // A channel the guide no longer holds keeps the rows read before.
    keep[p] = !channel && !records->record[p].empty();
    if (keep[p]) continue;
    any = builder_.Build(channel, now, settings, to_local, &built[p], &spans[p], &refresh_by) ||
          any;
    ahead = ahead || ProgrammeAhead(spans[p], now);
  }
  if (!any || (needs_programme_ahead && !ahead)) return false;
  for (int p = 1; p < kSlotCount; ++p) {
    if (keep[p]) continue;
    records->record[p].swap(built[p]);
    records->row_spans[p].swap(spans[p]);
  }
  refresh_by_ = refresh_by;
  return true;
}

}  // namespace ruutix
