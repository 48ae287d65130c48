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
//
// What it keeps is bounded by the caps below and by the map, whatever the
// guide: ids longer than kMaxIdBytes are ignored, a channel keeps only the
// display names some map line has (at most kMaxNamesPerChannel), a
// declared channel is held until the first programme only when it is the
// first to match one of a line's names, and at most kMaxKeptProgrammes
// programmes (each title and link cut at GuideText's capacity) are kept.
// No memory for what it keeps stops the read (out_of_memory()).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/xml_events.h"
#include "ruutix/listing/channels.h"
#include "ruutix/listing/slot_tags.h"
#include "ruutix/xmltv/channel_map.h"
#include "ruutix/xmltv/guide_text.h"

namespace ruutix {

const int64_t kNoStop = INT64_MIN;
// More programmes than this kept in the window fail the read: some 12 an
// hour on each of 43 channels over the four days kept.
const size_t kMaxKeptProgrammes = 50000;
// A channel id longer than this (in a <channel> or a <programme>) is no
// channel: real ids are short ("YleTV1.fi@SD").
const size_t kMaxIdBytes = 256;
// The display names a channel keeps (those that a map line has).
const size_t kMaxNamesPerChannel = 64;
// Channel ids remembered as met; past this many, a programme of an id not
// remembered is matched by its id again (which changes nothing).
const size_t kMaxKnownIds = 10000;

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
  // Whether the read stopped at the cap on programmes, or for want of memory.
  bool too_many() const { return too_many_; }
  bool out_of_memory() const { return out_of_memory_; }

 private:
  enum Field { kNone, kDisplayName, kChannelUrl, kTitle, kSubTitle, kProgrammeUrl };
  struct Line {
    int slot;
    std::vector<std::string> names;
    int channel = -1;  // index into channels_
    // Per name: whether a declared channel already matched it whole, or
    // by its id without the feed suffix (a later one would never be taken).
    std::vector<bool> whole_taken, base_taken;
  };
  struct Candidates {  // the first text, the first Finnish, the first Swedish
    GuideText text[3];
    bool set[3] = {false, false, false};
    void Clear() { set[0] = set[1] = set[2] = false; }
    void Offer(const GuideText& t, const char* lang);
    const GuideText* Pick() const;
  };

  bool Start(const char* name, const platform::XmlAttribute* attributes, size_t count);
  bool End();
  void BeginChannel(const char* id);
  void EndChannel();
  void KeepDisplayName();
  void MatchDeclared();
  void MatchUndeclared(const std::string& id);
  void BeginProgramme(const platform::XmlAttribute* attributes, size_t count);
  void EndProgramme();
  int ChannelIndex(const std::string& id);

  std::vector<Line> lines_;
  std::unordered_set<std::string> line_names_;  // every name of lines_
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
  bool out_of_memory_ = false;

  // The element being read.
  bool in_channel_ = false;
  Declared channel_;
  bool channel_id_too_long_ = false;
  bool channel_url_set_ = false;
  int programme_channel_ = -1;  // kept programme's channel, -1 when skipped
  GuideProgramme programme_;
  Candidates titles_, sub_titles_;
  bool programme_url_set_ = false;
  Field field_ = kNone;
  std::string field_lang_;  // its first bytes: only "fi" and "sv" count
  std::string raw_;  // a display name as written (capped)
  bool raw_cut_ = false;
  GuideText text_;
};

}  // namespace ruutix
