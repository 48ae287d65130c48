// The XML events of a guide turned into what the records need, as the
// guide streams by: the channels that the map gives a selected slot, and
// those channels' programmes that start inside a time window, with the
// first one after it. Nothing else
// is kept, so memory grows with the programmes kept, not with the guide.
//
// Channels: a map line's tag gets the first channel whose id or display
// name equals one of the line's names (without regard to case), trying the
// names in the line's order, else whose id without its feed suffix does
// ("YleTV1.fi@SD"). The channels declared before the first programme are
// matched at once; a programme's channel that no <channel> declared is
// matched by its id at its first programme, for the tags still without one.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/xml_events.h"
#include "ruutix/refresh/channels.h"
#include "ruutix/refresh/slot_tags.h"
#include "ruutix/xmltv/channel_map.h"
#include "ruutix/xmltv/guide_text.h"

namespace ruutix {

const int64_t kNoStop = INT64_MIN;
// More programmes than this kept in the window fail the read.
const size_t kMaxKeptProgrammes = 200000;

struct GuideProgramme {
  int64_t start;  // UTC seconds
  int64_t stop;   // UTC seconds, or kNoStop when missing or not a time
  std::string title;  // Windows-1252, one line: title, else sub-title, else ""
  std::string url;    // the programme's own <url>, or ""
};

struct GuideChannel {
  std::string id;
  std::string url;  // the channel's <url>, or ""
  std::vector<GuideProgramme> programmes;  // in the guide's order
  bool has_start = false;
  int64_t last_start = 0;  // the latest start of all its programmes
  // The earliest start at or after the window's end (INT64_MAX: none). The
  // programme of that start is kept too (and perhaps, in a guide out of
  // order, some later ones, which the records drop).
  int64_t first_start_after = INT64_MAX;
};

class GuideReader : public platform::XmlEventHandler {
 public:
  // Keeps programmes starting in [keep_from, keep_until) of the channels
  // that map lines give the slots `selected` selects.
  GuideReader(const ChannelMap& map, const SlotTags& tags, const ChannelSelection& selected,
              int64_t keep_from, int64_t keep_until);

  bool StartElement(const char* name, const platform::XmlAttribute* attributes,
                    size_t count) override;
  bool Text(const char* text, size_t length) override;
  bool EndElement(const char* name) override;

  // After the parse: the root was <tv> and held at least one programme.
  bool IsGuide() const { return root_is_tv_ && programme_count_ > 0; }
  size_t programme_count() const { return programme_count_; }
  // The channel that feeds slot s, or null.
  const GuideChannel* ChannelOfSlot(int slot) const;
  // Every matched channel and the slots it feeds (describe mode).
  const std::vector<GuideChannel>& channels() const { return channels_; }

 private:
  enum Field { kNone, kDisplayName, kChannelUrl, kTitle, kSubTitle, kProgrammeUrl };
  struct Line {
    int slot;
    std::vector<std::string> names;
    int channel = -1;  // index into channels_
  };
  struct Candidates {  // the first text, the first Finnish, the first Swedish
    GuideText text[3];
    bool set[3] = {false, false, false};
    void Clear() { set[0] = set[1] = set[2] = false; }
    void Offer(const GuideText& t, const char* lang);
    const GuideText* Pick() const;
  };

  void BeginChannel(const char* id);
  void EndChannel();
  void MatchDeclared();
  void MatchUndeclared(const std::string& id);
  void BeginProgramme(const platform::XmlAttribute* attributes, size_t count);
  void EndProgramme();
  int ChannelIndex(const std::string& id);

  std::vector<Line> lines_;
  int64_t keep_from_, keep_until_;
  std::vector<GuideChannel> channels_;
  std::unordered_map<std::string, int> channel_of_id_;  // matched channels
  int slot_channel_[kSlotCount];

  // Declared channels seen before the first programme, matched at it:
  // each one's id and folded names (only while they may still match).
  struct Declared {
    std::string id;
    std::string url;
    std::vector<std::string> names;  // folded: id first, then display names
  };
  std::vector<Declared> declared_;
  std::unordered_map<std::string, bool> known_ids_;  // declared, or met undeclared
  bool matched_ = false;

  int depth_ = 0;
  bool root_is_tv_ = false;
  size_t programme_count_ = 0;
  size_t kept_count_ = 0;
  bool too_many_ = false;

  // The element being read.
  bool in_channel_ = false;
  Declared channel_;
  bool channel_url_set_ = false;
  int programme_channel_ = -1;  // kept programme's channel, -1 when skipped
  GuideProgramme programme_;
  Candidates titles_, sub_titles_;
  bool programme_url_set_ = false;
  Field field_ = kNone;
  std::string field_lang_;
  std::string raw_;  // a display name as written (capped)
  bool raw_cut_ = false;
  GuideText text_;

 public:
  bool too_many() const { return too_many_; }
};

}  // namespace ruutix
