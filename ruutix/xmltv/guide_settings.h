// The guide-mode settings, read at load from "Software\Ruutix":
// "XmltvSource" (REG_SZ, or REG_EXPAND_SZ with its variables expanded), a
// file path or an http(s) URL; and "ChannelMap", the path of a map file
// (else the built-in map).
#pragma once

#include <stddef.h>

#include <string>

#include "ruutix/xmltv/channel_map.h"

namespace ruutix {

const size_t kGuideSourceBytes = 2048;
const size_t kMapPathBytes = 260;
// A map file larger than this is not read.
const size_t kMaxMapFileBytes = 1 << 20;

struct GuideSettings {
  bool on = false;        // XmltvSource names a path or an http(s) URL
  std::string source;     // the path or URL
  std::string map_path;   // "" for the built-in map
  ChannelMap map;
  bool map_ok = false;    // the map (file) could be read
  // An XmltvSource value that names no guide ("ftp://...", a control
  // character): not read, the site is used; "" when there is none.
  std::string ignored_source;
};

// Whether `text` can name a guide: an http:// or https:// URL, or a path
// (no other scheme, no control characters).
bool IsGuideSource(const char* text);

GuideSettings ReadGuideSettings();

}  // namespace ruutix
