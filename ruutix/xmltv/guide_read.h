// One read of a guide, as the refresh and the survey both make it: the
// bytes unpacked when packed (at most kGuideByteLimit of XML), parsed into
// a GuideReader that keeps the selected channels' programmes that start in
// [keep_from, keep_until) (UTC seconds). Each caller decides from the outcome what failed.
#pragma once

#include <stdint.h>

#include <memory>

#include "platform/byte_source.h"
#include "platform/xml_events.h"
#include "ruutix/listing/channels.h"
#include "ruutix/listing/slot_tags.h"
#include "ruutix/xmltv/channel_map.h"
#include "ruutix/xmltv/guide_reader.h"
#include "ruutix/xmltv/guide_records.h"

namespace ruutix {

struct GuideRead {
  bool opened = false;  // false: `raw` was null, nothing was read
  platform::XmlParseResult result = platform::kXmlReadFailed;
  bool too_large = false;  // over kGuideByteLimit bytes of XML came
  int failed_status = 0;   // a download's refusing status, else 0
  std::unique_ptr<GuideReader> reader;  // set when opened
};

GuideRead ReadGuide(std::unique_ptr<platform::ByteSource> raw, const ChannelMap& map,
                    const SlotTags& tags, const ChannelSelection& selected, int64_t keep_from,
                    int64_t keep_until);

}  // namespace ruutix
