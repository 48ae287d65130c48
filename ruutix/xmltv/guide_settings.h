// The guide-mode settings, read at load from "Software\Ruutix":
// "XmltvSource" (REG_SZ, or REG_EXPAND_SZ with its variables expanded), a
// file path or an http(s) URL, or several of them: a REG_MULTI_SZ, or "|"
// between them in a string; and "ChannelMap", the path of a map file
// (else the built-in map).
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

#include "ruutix/xmltv/channel_map.h"

namespace ruutix {

const size_t kGuideSourceBytes = 2048;
// The sources read, in the value's order; those after them are not read.
const size_t kMaxGuideSources = 8;
// The whole XmltvSource value, with room for that many sources.
const size_t kGuideSettingBytes = kMaxGuideSources * kGuideSourceBytes;
const size_t kMapPathBytes = 260;
// A map file larger than this is not read.
const size_t kMaxMapFileBytes = 1 << 20;

struct GuideSettings {
  bool on = false;        // XmltvSource names at least one path or http(s) URL
  std::string source;     // the value as read (of one source, its path or URL)
  std::vector<std::string> sources;  // the sources read, in order, [1, kMaxGuideSources]
  std::string map_path;   // "" for the built-in map
  ChannelMap map;
  bool map_ok = false;    // the map (file) could be read
  // The value's entries that name no guide ("ftp://...", a control
  // character), in order: not read. When no entry names one, the site is
  // used.
  std::vector<std::string> ignored_sources;
  // The guide sources after the first kMaxGuideSources: not read.
  std::vector<std::string> sources_past_cap;
};

// Whether `text` can name a guide: an http:// or https:// URL, or a path
// (no other scheme, no control characters).
bool IsGuideSource(const char* text);

// The entries of an XmltvSource string: split at each "|", the blanks next
// to a "|" dropped, entries of blanks alone left out. A value without "|"
// is its one entry as it stands (none when empty).
std::vector<std::string> SplitGuideSources(const std::string& value);

// The settings from the value's entries: each checked by IsGuideSource,
// the first kMaxGuideSources guide sources taken.
void TakeGuideSources(const std::vector<std::string>& entries, GuideSettings* settings);

GuideSettings ReadGuideSettings();

}  // namespace ruutix
