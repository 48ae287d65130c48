#include "host/describe_guide.h"

#include <string>
#include <vector>

#include "host/describe_lines.h"
#include "platform/local_time.h"
#include "ruutix/xmltv/guide_refresh.h"
#include "ruutix/xmltv/guide_survey.h"

namespace {

// The source feeding each of the map's tags, by the refresh's precedence
// as far as a survey shows it: the first read source whose channel has
// programmes today or tomorrow, else the first that holds the channel.
struct FedTag {
  const ruutix::TagSurvey* tag = nullptr;  // of the feeding source's survey; null: none
  size_t source = 0;                       // its index
};

std::vector<FedTag> FeedingSources(const std::vector<ruutix::GuideSurvey>& surveys) {
  std::vector<FedTag> fed;
  for (size_t s = 0; s < surveys.size(); ++s) {
    if (!surveys[s].failure.empty()) continue;
    const std::vector<ruutix::TagSurvey>& tags = surveys[s].tags;
    if (fed.empty()) fed.resize(tags.size());
    for (size_t t = 0; t < tags.size(); ++t) {
      if (tags[t].channel_id.empty()) continue;
      FedTag& f = fed[t];
      if (!f.tag || (f.tag->programmes == 0 && tags[t].programmes > 0)) {
        f.tag = &tags[t];
        f.source = s;
      }
    }
  }
  return fed;
}

// One source's outcome, with several sources: why it was not read, or the
// tags it feeds.
void DescribeGuideSource(size_t index, const ruutix::GuideSurvey& survey,
                         const std::vector<FedTag>& fed, bool show) {
  const std::string head = "guide " + Number(index + 1) + ": ";
  if (!survey.failure.empty()) {
    PrintLine(head + survey.failure + " (the rows it gave are kept)", show);
    return;
  }
  std::string tags;
  for (const FedTag& f : fed)
    if (f.tag && f.source == index) tags += " " + f.tag->tag;
  PrintLine(head + (tags.empty() ? std::string("read, feeds no tag") : "read, feeds" + tags),
            show);
}

// The tags' lines, from the sources read.
void DescribeTags(const std::vector<ruutix::GuideSurvey>& surveys, bool show) {
  const bool several = surveys.size() > 1;
  const std::vector<FedTag> fed = FeedingSources(surveys);
  const std::vector<ruutix::TagSurvey>* tags = nullptr;
  for (const ruutix::GuideSurvey& survey : surveys)
    if (survey.failure.empty()) tags = &survey.tags;
  size_t with_fed = 0, with_programmes = 0;
  std::string absent;
  for (size_t t = 0; t < fed.size(); ++t) {
    if (fed[t].tag && fed[t].tag->programmes > 0) ++with_programmes;
    if (fed[t].tag) {
      ++with_fed;
      continue;
    }
    absent += absent.empty() ? "" : " ";
    absent += (*tags)[t].tag;
  }
  PrintLine("map tags: " + Number(fed.size()) +
                (several ? ", fed by the guides: " : ", fed by the guide: ") + Number(with_fed) +
                ", with programmes today or tomorrow: " + Number(with_programmes),
            show);
  for (const FedTag& f : fed)
    if (f.tag)
      PrintLine("fed: " + f.tag->tag + " by " + f.tag->channel_id +
                    (several ? " of guide " + Number(f.source + 1) : std::string()) + ", " +
                    Number(f.tag->programmes) + " programmes today and tomorrow",
                show);
  // A listing keeps the rows it read before for a channel the guide lost.
  PrintLine(std::string(several ? "not in the guides: " : "not in the guide: ") +
                (absent.empty() ? std::string("(none)") : absent + " (rows read before are kept)"),
            show);
}

}  // namespace

void DescribeSourcesNotRead(const ruutix::GuideSettings& guide, bool show) {
  for (const std::string& entry : guide.ignored_sources)
    PrintLine("XmltvSource: " + OneLine(entry) +
                  " is not read (neither a path nor an http:// or https:// address)",
              show);
  for (const std::string& entry : guide.sources_past_cap)
    PrintLine("XmltvSource: " + OneLine(entry) + " is not read (only the first " +
                  Number(ruutix::kMaxGuideSources) + " sources are)",
              show);
}

void DescribeGuide(const ruutix::GuideSettings& guide, bool show) {
  const bool several = guide.sources.size() > 1;
  for (size_t s = 0; s < guide.sources.size(); ++s)
    PrintLine((several ? "source " + Number(s + 1) + ": XMLTV " : std::string("source: XMLTV ")) +
                  guide.sources[s] + " (XmltvSource)",
              show);
  if (guide.map_path.empty())
    PrintLine("map: built-in", show);
  else
    PrintLine("map: " + guide.map_path + " (ChannelMap)" +
                  (guide.map_ok ? "" : ", cannot be read: every refresh fails"),
              show);
  if (!guide.map_ok) return;
  // Each source read and surveyed in turn; only the tags' findings are kept.
  std::vector<ruutix::GuideSurvey> surveys;
  bool any_read = false;
  for (const std::string& source : guide.sources) {
    surveys.push_back(ruutix::SurveyGuide(source.c_str(), guide.map, platform::SystemLocalNow(),
                                          ruutix::SystemUtcToLocal()));
    any_read = any_read || surveys.back().failure.empty();
  }
  if (several) {
    const std::vector<FedTag> fed = FeedingSources(surveys);
    for (size_t s = 0; s < surveys.size(); ++s) DescribeGuideSource(s, surveys[s], fed, show);
  } else if (!any_read) {
    PrintLine("guide: " + surveys[0].failure, show);
  }
  if (any_read) DescribeTags(surveys, show);
}
