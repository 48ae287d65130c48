/*
 * Reads one guide source in full and reports, per tag of the map, which channel feeds it and how
 * many programmes it has in two TV days. SurveyGuide selects a slot for the map's tags itself, so
 * the user's own selection plays no part. It then runs the same ReadGuide as a refresh and either
 * sets a failure text or fills in the tags. After a failure the tags are still listed, without
 * channels.
 */
#include "ruutix/xmltv/guide_survey.h"

#include <memory>
#include <string>

#include "civil/civil_date.h"
#include "platform/xml_events.h"
#include "ruutix/listing/slot_tags.h"
#include "ruutix/xmltv/guide_read.h"
#include "ruutix/xmltv/guide_reader.h"
#include "ruutix/xmltv/guide_refresh.h"

namespace ruutix {

namespace {

const char* FailureOf(platform::XmlParseResult result) {
  switch (result) {
    case platform::kXmlOk: return "";
    case platform::kXmlReadFailed: return "could not be read or fetched to its end";
    case platform::kXmlMalformed: return "is not well-formed XML";
    case platform::kXmlEntitiesRefused: return "declares entities (refused)";
    case platform::kXmlTooDeep: return "nests elements too deep";
    case platform::kXmlTooLong: return "holds over 1 MiB without markup (refused)";
    case platform::kXmlStopped: return "is no XMLTV guide";
    case platform::kXmlUnavailable: return "could not be parsed: no XML parser";
  }
  return "could not be parsed";
}

}  // namespace

GuideSurvey SurveyGuide(const char* source, const ChannelMap& map,
                        const platform::LocalDateTime& now, UtcToLocalFn to_local) {
  GuideSurvey survey;
  std::unique_ptr<SlotTags> tags(new SlotTags());
  ChannelSelection selected = {};
  for (const MapLine& line : map.lines()) {
    tags->Add(line.tag.c_str());
    int slot = tags->SlotOfTag(line.tag.c_str());
    // Slot 0 means the tag got no slot. A slot already selected came from an earlier line, so
    // several lines for one tag give one entry.
    if (slot == 0 || selected.selected[slot]) continue;
    selected.selected[slot] = true;
    TagSurvey t;
    t.tag = line.tag;
    survey.tags.push_back(t);
  }

  const int64_t tv_day = TvDayOf(now);
  int64_t keep_from, keep_until;
  // This window is wider than the span counted below, so the starts are filtered again there.
  KeepWindow(tv_day, to_local, &keep_from, &keep_until);
  bool not_regular = false;
  GuideRead read = ReadGuide(OpenGuideSource(source, &not_regular), map, *tags, selected,
                             keep_from, keep_until);
  if (!read.opened) {
    survey.failure = not_regular ? "is no regular file (a device or a pipe): not read"
                                 : "cannot be opened";
    return survey;
  }
  // Borrowed from `read`, which must outlive the channel pointers taken from it.
  const GuideReader* reader = read.reader.get();
  if (read.result != platform::kXmlOk || reader->too_many() || reader->out_of_memory()) {
    // The reader's own limits are named ahead of the parse result, and a download's status, set
    // last, replaces either.
    survey.failure = reader->too_many()        ? "holds too many programmes"
                     : reader->out_of_memory() ? "could not be read: out of memory"
                     : read.too_large          ? "is too large: over 512 MiB unpacked"
                                               : FailureOf(read.result);
    // A download refused by its status says which.
    if (read.failed_status != 0)
      survey.failure = "the address answered " + std::to_string(read.failed_status);
    return survey;
  }
  if (!reader->IsGuide()) {
    survey.failure = "is no XMLTV guide with programmes";
    return survey;
  }

  civil::Date first = civil::CivilFromDays(tv_day);
  civil::Date third = civil::CivilFromDays(tv_day + 2);
  // Both ends are converted from local 05:00, not set 48 hours apart, so a clock change between
  // them is allowed for. With tv_day 20000 the count runs from 05:00 on day 20000 up to, but
  // without, 05:00 on day 20002.
  const int64_t from = UtcOfLocal(first.year, first.month, first.day, 5, 0, to_local);
  const int64_t until = UtcOfLocal(third.year, third.month, third.day, 5, 0, to_local);
  for (TagSurvey& t : survey.tags) {
    const GuideChannel* channel = reader->ChannelOfSlot(tags->SlotOfTag(t.tag.c_str()));
    if (!channel) continue;
    // Set before counting, so a channel with no programme in the span still shows its id.
    t.channel_id = channel->id;
    for (const GuideProgramme& p : channel->programmes)
      if (p.start >= from && p.start < until) ++t.programmes;
  }
  return survey;
}

}  // namespace ruutix
