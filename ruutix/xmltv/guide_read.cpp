/*
 * Unpacks a byte source, streams it through the XML parser into a new GuideReader, and returns
 * that reader with the outcome flags a caller needs to tell the failures apart.
 */
#include "ruutix/xmltv/guide_read.h"

#include <utility>

#include "ruutix/xmltv/guide_bytes.h"
#include "ruutix/xmltv/guide_refresh.h"

namespace ruutix {

GuideRead ReadGuide(std::unique_ptr<platform::ByteSource> raw, const ChannelMap& map,
                    const SlotTags& tags, const ChannelSelection& selected, int64_t keep_from,
                    int64_t keep_until) {
  GuideRead read;
  std::unique_ptr<platform::ByteSource> bytes =
      OpenGuideBytes(std::move(raw), kGuideByteLimit, &read.too_large);
  if (!bytes) return read;
  read.opened = true;
  read.reader.reset(new GuideReader(map, tags, selected, keep_from, keep_until));
  read.result = platform::ParseXml(bytes.get(), read.reader.get(), kGuideMaxDepth);
  // The source is asked for a status only after a failed read; other results leave 0.
  if (read.result == platform::kXmlReadFailed) read.failed_status = bytes->FailedStatus();
  return read;
}

}  // namespace ruutix
