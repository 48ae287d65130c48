/*
 * Turns the parser's events into channels bound to map lines and the programmes kept for them.
 * Depth steers the work: level 1 checks the root, level 2 opens and closes a channel or programme,
 * and level 3 collects one text field, which End hands to the element around it. Declared channels
 * wait in declared_ until the first programme, when MatchDeclared binds them to lines; ids first
 * met on programmes go through MatchUndeclared. A false return from an event asks the parser to
 * stop.
 */
#include "ruutix/xmltv/guide_reader.h"

#include <string.h>

#include "ruutix/text/ascii_case.h"
#include "ruutix/xmltv/guide_time.h"

namespace ruutix {

namespace {

// A display name longer than this matches no map name.
const size_t kMaxNameBytes = 256;
// Of a lang attribute, the bytes a language is told by ("fi", "sv").
const size_t kLangBytes = 8;

const char* Attribute(const platform::XmlAttribute* attributes, size_t count, const char* name) {
  for (size_t i = 0; i < count; ++i)
    if (strcmp(attributes[i].name, name) == 0) return attributes[i].value;
  return nullptr;
}

}  // namespace

// One text can fill two places: its language's and that of the first text. With "Nyheter" (sv) and
// then "Uutiset" (fi), the first fills 0 and 2, the second only 1, and Pick returns "Uutiset".
void GuideReader::Candidates::Offer(const GuideText& t, const char* lang) {
  // Blank texts are no candidates.
  if (!t.has_non_blank()) return;
  std::string l = lang ? lang : "";
  // A prefix is enough, so "fi-FI" counts as Finnish; -1 marks a language that does not apply.
  const int which[3] = {0, StartsWithNoCase(l.c_str(), "fi") ? 1 : -1, StartsWithNoCase(l.c_str(), "sv") ? 2 : -1};
  for (int w : which)
    if (w >= 0 && !set[w]) {
      text[w] = t;
      set[w] = true;
    }
}

// Null means that no text with visible content was offered. The pointer leads into this object, so
// it is used before the next Offer.
const GuideText* GuideReader::Candidates::Pick() const {
  if (set[1]) return &text[1];
  if (set[2]) return &text[2];
  if (set[0]) return &text[0];
  return nullptr;
}

GuideReader::GuideReader(const ChannelMap& map, const SlotTags& tags,
                         const ChannelSelection& selected, int64_t keep_from, int64_t keep_until)
    : keep_from_(keep_from), keep_until_(keep_until) {
  for (int& c : slot_channel_) c = -1;
  bool taken[kSlotCount] = {};
  for (const MapLine& m : map.lines()) {
    int slot = tags.SlotOfTag(m.tag.c_str());
    // The first line of a tag is the one that counts.
    if (slot == 0 || taken[slot]) continue;
    taken[slot] = true;
    if (!selected.selected[slot]) continue;
    Line line;
    line.slot = slot;
    line.names = m.names;
    line.whole_taken.assign(m.names.size(), false);
    line.base_taken.assign(m.names.size(), false);
    // The names are stored as the map gives them but compared with FoldName's results, so they
    // must already be folded.
    for (const std::string& name : m.names) line_names_.insert(name);
    lines_.push_back(line);
  }
}

// The pointer leads into channels_, which can move while channels are still being added; take it
// after the parse.
const GuideChannel* GuideReader::ChannelOfSlot(int slot) const {
  if (slot < 0 || slot >= kSlotCount || slot_channel_[slot] < 0) return nullptr;
  return &channels_[static_cast<size_t>(slot_channel_[slot])];
}

// Lines that take the same id share one entry, so its programmes are stored once. Indexes stay
// valid because channels_ only grows.
int GuideReader::ChannelIndex(const std::string& id) {
  auto found = channel_of_id_.find(id);
  if (found != channel_of_id_.end()) return found->second;
  GuideChannel channel;
  channel.id = id;
  channels_.push_back(channel);
  int index = static_cast<int>(channels_.size() - 1);
  channel_of_id_[id] = index;
  return index;
}

void GuideReader::BeginChannel(const char* id) {
  in_channel_ = true;
  channel_ = Declared();
  if (!id) id = "";
  channel_id_too_long_ = strlen(id) > kMaxIdBytes;
  if (!channel_id_too_long_) {
    channel_.id = id;
    // The folded id goes in as the first name, so one loop matches ids and display names alike.
    channel_.names.push_back(FoldName(channel_.id.data(), channel_.id.size()));
  }
  channel_url_set_ = false;
}

void GuideReader::EndChannel() {
  in_channel_ = false;
  // A channel declared after the first programme (out of the format's
  // order) is matched as an undeclared one, by its id.
  if (matched_ || channel_id_too_long_) return;
  // Marking the id as met keeps BeginProgramme from matching it again as an undeclared one.
  if (known_ids_.size() < kMaxKnownIds) known_ids_[channel_.id] = true;
  // Kept only when it is the first declared channel that one of a line's
  // names matches whole (its id or a display name), or the first whose id
  // without the feed suffix it matches: no later one could be taken.
  std::string base = FoldName(channel_.id.data(), IdLengthWithoutFeed(channel_.id.data(), channel_.id.size()));
  bool keep = false;
  for (Line& line : lines_)
    for (size_t i = 0; i < line.names.size(); ++i) {
      const std::string& name = line.names[i];
      // For a line name "yletv1.fi", "YleTV1.fi@SD" takes the base place, a later "YleTV1.fi"
      // takes the whole place, and a "YleTV1.fi@HD" after them is dropped.
      if (!line.base_taken[i] && name == base) keep = line.base_taken[i] = true;
      if (line.whole_taken[i]) continue;
      for (const std::string& n : channel_.names)
        if (n == name) {
          keep = line.whole_taken[i] = true;
          break;
        }
    }
  if (keep) declared_.push_back(channel_);
}

// Runs once, at the first programme. The order of a line's names outranks the order of the
// channels: each name is tried on all held channels before the next name.
void GuideReader::MatchDeclared() {
  matched_ = true;
  for (Line& line : lines_) {
    if (line.channel >= 0) continue;
    for (const std::string& name : line.names) {
      const Declared* whole = nullptr;
      const Declared* base = nullptr;
      for (const Declared& d : declared_) {
        for (const std::string& n : d.names)
          if (!whole && n == name) whole = &d;
        if (!base && FoldName(d.id.data(), IdLengthWithoutFeed(d.id.data(), d.id.size())) == name)
          base = &d;
        // Only a whole match ends the search early; a base match waits, since a channel declared
        // later may still match whole and wins.
        if (whole) break;
      }
      const Declared* got = whole ? whole : base;
      if (got) {
        line.channel = ChannelIndex(got->id);
        GuideChannel& c = channels_[static_cast<size_t>(line.channel)];
        // A channel already bound to an earlier line keeps the link it has.
        if (c.url.empty()) c.url = got->url;
        slot_channel_[line.slot] = line.channel;
        break;
      }
    }
  }
  declared_.clear();
  declared_.shrink_to_fit();
}

// Whole and base matches rank equally here, as there is only one id to judge. An id that no line
// wants gets no entry in channel_of_id_, which is how BeginProgramme knows to skip its programmes.
void GuideReader::MatchUndeclared(const std::string& id) {
  std::string whole = FoldName(id.data(), id.size());
  std::string base = FoldName(id.data(), IdLengthWithoutFeed(id.data(), id.size()));
  for (Line& line : lines_) {
    if (line.channel >= 0) continue;
    for (const std::string& name : line.names)
      if (name == whole || name == base) {
        line.channel = ChannelIndex(id);
        slot_channel_[line.slot] = line.channel;
        break;
      }
  }
}

void GuideReader::BeginProgramme(const platform::XmlAttribute* attributes, size_t count) {
  ++programme_count_;
  if (!matched_) MatchDeclared();
  // Set before the early returns, so that the fields and the end of a skipped programme are
  // ignored.
  programme_channel_ = -1;
  const char* channel_attr = Attribute(attributes, count, "channel");
  if (!channel_attr) channel_attr = "";
  if (strlen(channel_attr) > kMaxIdBytes) return;
  std::string id = channel_attr;
  if (known_ids_.find(id) == known_ids_.end()) {
    // A channel no <channel> declared (before now): matched by its id.
    if (known_ids_.size() < kMaxKnownIds) known_ids_[id] = false;
    MatchUndeclared(id);
  }
  auto found = channel_of_id_.find(id);
  if (found == channel_of_id_.end()) return;
  GuideChannel& channel = channels_[static_cast<size_t>(found->second)];
  int64_t start;
  if (!ParseGuideTime(Attribute(attributes, count, "start"), &start)) return;
  // Counted before the window is applied: the records compare this with the last programme kept to
  // tell whether the guide really ends there.
  if (!channel.has_start || start > channel.last_start) channel.last_start = start;
  channel.has_start = true;
  if (start >= keep_until_) {
    // Of the programmes after the window only the first is kept: what
    // follows a gap that reaches past the window.
    if (start >= channel.first_start_after) return;
    // With keep_until_ 1000 and starts 1200, 1100, 1300, the first two are kept and 1300 is
    // skipped; this ends at 1100, and the records drop 1200.
    channel.first_start_after = start;
  } else if (start < keep_from_) {
    return;
  }
  // Exactly kMaxKeptProgrammes fit; the next one sets too_many_, and Start then returns false.
  if (kept_count_ >= kMaxKeptProgrammes) {
    too_many_ = true;
    return;
  }
  programme_channel_ = found->second;
  programme_.start = start;
  int64_t stop;
  programme_.stop = ParseGuideTime(Attribute(attributes, count, "stop"), &stop) ? stop : kNoStop;
  programme_.title.clear();
  programme_.url.clear();
  titles_.Clear();
  sub_titles_.Clear();
  programme_url_set_ = false;
}

// A programme is stored only here, so one cut off before its end tag is not kept. Without a usable
// title or sub-title its title stays empty.
void GuideReader::EndProgramme() {
  if (programme_channel_ < 0) return;
  const GuideText* title = titles_.Pick();
  if (!title) title = sub_titles_.Pick();
  if (title) programme_.title.assign(title->text(), title->length());
  channels_[static_cast<size_t>(programme_channel_)].programmes.push_back(programme_);
  ++kept_count_;
  programme_channel_ = -1;
}

// The three events: no memory for what the reader keeps stops the read
// (the exception would otherwise cross the system's parser).
void GuideReader::KeepDisplayName() {
  // Only a name that some line has can match, and each counts once.
  if (channel_id_too_long_ || channel_.names.size() > kMaxNamesPerChannel) return;
  std::string name = FoldName(raw_.data(), raw_.size());
  if (line_names_.find(name) == line_names_.end()) return;
  for (const std::string& n : channel_.names)
    if (n == name) return;
  // The id is among the names too, so the size test above leaves room for kMaxNamesPerChannel
  // display names beside it.
  channel_.names.push_back(name);
}

bool GuideReader::StartElement(const char* name, const platform::XmlAttribute* attributes,
                               size_t count) {
  try {
    return Start(name, attributes, count);
  } catch (...) {
    out_of_memory_ = true;
    return false;
  }
}

// A field's text may come in several pieces, so it is appended. Text inside elements nested in the
// field is added as well, because field_ stays set until level 3 closes.
bool GuideReader::Text(const char* text, size_t length) {
  try {
    if (field_ == kNone) return true;
    if (field_ == kDisplayName) {
      // An overlong name is marked and later dropped whole, since its shortened form could match a
      // name it does not equal.
      if (raw_.size() + length > kMaxNameBytes) raw_cut_ = true;
      else raw_.append(text, length);
    } else {
      text_.Append(text, length);
    }
    return true;
  } catch (...) {
    out_of_memory_ = true;
    return false;
  }
}

bool GuideReader::EndElement(const char*) {
  try {
    return End();
  } catch (...) {
    out_of_memory_ = true;
    return false;
  }
}

bool GuideReader::Start(const char* name, const platform::XmlAttribute* attributes,
                        size_t count) {
  ++depth_;
  if (depth_ == 1) {
    root_is_tv_ = strcmp(name, "tv") == 0;
    return root_is_tv_;
  }
  if (depth_ == 2) {
    if (strcmp(name, "channel") == 0) BeginChannel(Attribute(attributes, count, "id"));
    else if (strcmp(name, "programme") == 0) BeginProgramme(attributes, count);
    return !too_many_;
  }
  if (depth_ != 3 || field_ != kNone) return true;
  const char* lang = Attribute(attributes, count, "lang");
  field_lang_.assign(lang ? lang : "", lang ? strnlen(lang, kLangBytes) : 0);
  if (in_channel_) {
    if (strcmp(name, "display-name") == 0) {
      field_ = kDisplayName;
      raw_.clear();
      raw_cut_ = false;
    } else if (strcmp(name, "url") == 0 && !channel_url_set_) {
      field_ = kChannelUrl;
      text_.Clear();
    }
  } else if (programme_channel_ >= 0) {
    if (strcmp(name, "title") == 0) field_ = kTitle;
    else if (strcmp(name, "sub-title") == 0) field_ = kSubTitle;
    else if (strcmp(name, "url") == 0 && !programme_url_set_) field_ = kProgrammeUrl;
    if (field_ != kNone) text_.Clear();
  }
  return true;
}

// depth_ is lowered last, so the tests see the level of the element being closed.
bool GuideReader::End() {
  if (depth_ == 3 && field_ != kNone) {
    switch (field_) {
      case kDisplayName:
        if (!raw_cut_) KeepDisplayName();
        break;
      case kChannelUrl:
        channel_.url.assign(text_.text(), text_.length());
        // An empty <url> leaves the flag unset, so a later one can still supply the link.
        channel_url_set_ = text_.length() > 0;
        break;
      case kTitle:
        titles_.Offer(text_, field_lang_.c_str());
        break;
      case kSubTitle:
        sub_titles_.Offer(text_, field_lang_.c_str());
        break;
      case kProgrammeUrl:
        programme_.url.assign(text_.text(), text_.length());
        programme_url_set_ = text_.length() > 0;
        break;
      case kNone:
        break;
    }
    field_ = kNone;
  } else if (depth_ == 2) {
    // Other level 2 elements also reach EndProgramme, which does nothing while programme_channel_
    // is -1.
    if (in_channel_) EndChannel();
    else EndProgramme();
  }
  --depth_;
  return true;
}

}  // namespace ruutix
