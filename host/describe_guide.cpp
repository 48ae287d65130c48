#include "host/describe_guide.h"

#include <string>
#include <vector>

#include "host/describe_lines.h"
#include "platform/cache_files.h"
#include "platform/clock.h"
#include "platform/local_time.h"
#include "ruutix/xmltv/guide_copy.h"
#include "ruutix/xmltv/guide_refresh.h"
#include "ruutix/xmltv/guide_survey.h"

namespace {

// "25 min", "3 h 5 min", "4 days": how long ago `seconds` was.
std::string AgeText(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  const int64_t minutes = seconds / 60;
  if (minutes < 60) return std::to_string(static_cast<long long>(minutes)) + " min";
  if (minutes < 48 * 60)
    return std::to_string(static_cast<long long>(minutes / 60)) + " h " +
           std::to_string(static_cast<long long>(minutes % 60)) + " min";
  return std::to_string(static_cast<long long>(minutes / (24 * 60))) + " days";
}

// For a URL source: the copy of its last good guide on disk and its age,
// and where the listing's guide comes from: the source when `survey` (of
// the source) read it, else the copy. `number` names the source when there
// are several (0: one). Returns the survey of that guide.
ruutix::GuideSurvey DescribeCopy(const std::string& source, size_t number,
                                 const ruutix::ChannelMap& map, const ruutix::GuideSurvey& survey,
                                 bool show) {
  const std::string copy_head = number ? "copy of source " + Number(number) + ": " : "copy: ";
  const std::string from_head =
      number ? "source " + Number(number) + " read from: " : "listing from: ";
  const ruutix::GuideCopy copy(source, platform::RuutixCacheFolder());
  if (copy.path().empty()) {
    PrintLine(copy_head + "none (no cache folder: LOCALAPPDATA, XDG_CACHE_HOME or HOME)", show);
  } else if (!copy.Info().present) {
    PrintLine(copy_head + "none yet (" + copy.path() + ")", show);
  } else {
    const int64_t now = platform::UnixSecondsOfFileTime(platform::SystemUtcNowFileTime());
    PrintLine(copy_head + copy.path() + ", saved " + AgeText(now - copy.Info().saved) + " ago",
              show);
  }
  if (survey.failure.empty()) {
    PrintLine(from_head + "the source", show);
    return survey;
  }
  ruutix::GuideSurvey from_copy;
  from_copy.failure = "none";
  if (copy.Info().present)
    from_copy = ruutix::SurveyGuide(copy.path().c_str(), map, platform::SystemLocalNow(),
                                    ruutix::SystemUtcToLocal());
  PrintLine(from_copy.failure.empty()
                ? from_head + "the copy (the source cannot be read)"
                : from_head + "nothing (the source cannot be read, the copy: " +
                      from_copy.failure + ")",
            show);
  if (!from_copy.failure.empty()) return survey;
  return from_copy;
}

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
  for (size_t s = 0; s < guide.sources.size(); ++s) {
    const std::string& source = guide.sources[s];
    ruutix::GuideSurvey survey = ruutix::SurveyGuide(
        source.c_str(), guide.map, platform::SystemLocalNow(), ruutix::SystemUtcToLocal());
    if (!several && !survey.failure.empty()) PrintLine("guide: " + survey.failure, show);
    // A URL's copy on disk stands in for it while it cannot be read.
    if (ruutix::IsGuideUrl(source.c_str()))
      survey = DescribeCopy(source, several ? s + 1 : 0, guide.map, survey, show);
    surveys.push_back(survey);
    any_read = any_read || surveys.back().failure.empty();
  }
  if (several) {
    const std::vector<FedTag> fed = FeedingSources(surveys);
    for (size_t s = 0; s < surveys.size(); ++s) DescribeGuideSource(s, surveys[s], fed, show);
  }
  if (any_read) DescribeTags(surveys, show);
}
