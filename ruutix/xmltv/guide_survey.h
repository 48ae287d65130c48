// What a guide gives the map's tags, for plughost's describe mode: one read
// of the guide as the refresh makes it, with every tag of the map selected,
// and for each tag the channel that feeds it and the number of its
// programmes that start in the two TV days served.
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "ruutix/xmltv/channel_map.h"
#include "ruutix/xmltv/guide_records.h"

namespace ruutix {

struct TagSurvey {
  std::string tag;         // "[yle1]"
  std::string channel_id;  // the guide channel feeding it, "" for none
  size_t programmes = 0;   // its programmes starting in the days served
};

struct GuideSurvey {
  // "" when the guide was read; else why not ("cannot be opened", ...).
  std::string failure;
  std::vector<TagSurvey> tags;  // the map's tags in its order, each once
};

GuideSurvey SurveyGuide(const char* source, const ChannelMap& map,
                        const platform::LocalDateTime& now, UtcToLocalFn to_local);

}  // namespace ruutix
