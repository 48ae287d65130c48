/*
 * Reads the guide-mode settings from the user's registry key and sorts the named sources into
 * those read, ignored and past the cap. ReadGuideSettings tries the value as a string, then as a
 * list of strings; either way it becomes entries that TakeGuideSources checks with IsGuideSource.
 * The map is loaded last and needs at least one source, so with the mode off map_ok stays false.
 */
#include "ruutix/xmltv/guide_settings.h"

#include <stdio.h>
#include <string.h>

#include <memory>

#include "platform/file_source.h"
#include "platform/registry.h"
#include "ruutix/xmltv/guide_refresh.h"

namespace ruutix {

namespace {

const char kKey[] = "Software\\Ruutix";
const char kSourceValue[] = "XmltvSource";
const char kMapValue[] = "ChannelMap";
const size_t kMaxPathLength = 259;

// The map is parsed after the whole file has been read, so a read error or a file over
// kMaxMapFileBytes leaves *map untouched.
bool ReadMapFile(const char* path, ChannelMap* map) {
  std::unique_ptr<platform::ByteSource> file = platform::OpenFileSource(path);
  if (!file) return false;
  std::string text;
  char piece[4096];
  for (;;) {
    long n = file->Read(piece, sizeof piece);
    if (n < 0) return false;
    if (n == 0) break;
    text.append(piece, static_cast<size_t>(n));
    if (text.size() > kMaxMapFileBytes) return false;
  }
  return map->Read(text.data(), text.size());
}

}  // namespace

bool IsGuideSource(const char* text) {
  size_t length = strlen(text);
  // Blanks alone name nothing (a value cleared by hand, say).
  if (strspn(text, " ") == length) return false;
  // Without the cast, bytes from 0x80 up could be negative where char is signed, and a path with
  // such letters would be refused.
  for (const char* c = text; *c; ++c)
    if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F) return false;
  if (IsGuideUrl(text)) return length > 8 && length < kGuideSourceBytes;
  // Another scheme ("ftp://...") is no path.
  const char* scheme_end = strstr(text, "://");
  if (scheme_end) return false;
  return length <= kMaxPathLength;
}

std::vector<std::string> SplitGuideSources(const std::string& value) {
  std::vector<std::string> entries;
  if (value.find('|') == std::string::npos) {
    if (!value.empty()) entries.push_back(value);
    return entries;
  }
  // " a | b " gives " a" and "b ": the first piece keeps its leading blank and the last its
  // trailing one.
  size_t from = 0;
  for (;;) {
    size_t bar = value.find('|', from);
    size_t end = bar == std::string::npos ? value.size() : bar;
    // The blanks next to a "|" only; the value's own ends stay as written.
    size_t first = from, last = end;
    if (from > 0)
      while (first < last && value[first] == ' ') ++first;
    if (bar != std::string::npos)
      while (last > first && value[last - 1] == ' ') --last;
    std::string entry = value.substr(first, last - first);
    if (strspn(entry.c_str(), " ") != entry.size()) entries.push_back(entry);
    if (bar == std::string::npos) break;
    from = bar + 1;
  }
  return entries;
}

void TakeGuideSources(const std::vector<std::string>& entries, GuideSettings* settings) {
  for (const std::string& entry : entries) {
    // Checked before the cap, so an ignored entry takes no place among the kMaxGuideSources.
    if (!IsGuideSource(entry.c_str()))
      settings->ignored_sources.push_back(entry);
    else if (settings->sources.size() < kMaxGuideSources)
      settings->sources.push_back(entry);
    else
      settings->sources_past_cap.push_back(entry);
  }
  settings->on = !settings->sources.empty();
}

GuideSettings ReadGuideSettings() {
  GuideSettings settings;
  std::string value(kGuideSettingBytes, '\0');
  std::vector<std::string> entries;
  if (platform::ReadUserRegistryExpandedString(kKey, kSourceValue, &value[0], value.size())) {
    // Drops the buffer's unused zeros, which would otherwise end up in the last entry.
    value.resize(strlen(value.c_str()));
    entries = SplitGuideSources(value);
  } else if (platform::ReadUserRegistryMultiString(kKey, kSourceValue, &value[0],
                                                   value.size())) {
    // Each text one entry as stored; blank ones are left out.
    for (const char* text = value.c_str(); *text; text += strlen(text) + 1)
      if (strspn(text, " ") != strlen(text)) entries.push_back(text);
    // The entries are copies by now, so the buffer can be reused for the joined text. They are not
    // split again: a listed text that holds a "|" stays one entry.
    value.clear();
    for (const std::string& entry : entries) value += (value.empty() ? "" : "|") + entry;
  } else {
    return settings;
  }
  settings.source = value;
  TakeGuideSources(entries, &settings);
  if (!settings.on) return settings;

  std::string map_path(kMapPathBytes + 1, '\0');
  if (platform::ReadUserRegistryExpandedString(kKey, kMapValue, &map_path[0], map_path.size()) &&
      map_path[0] != '\0') {
    settings.map_path = map_path.c_str();
    // A named map that fails does not fall back to the built-in one; map_ok false then makes
    // refreshes fail.
    settings.map_ok = ReadMapFile(settings.map_path.c_str(), &settings.map);
  } else {
    settings.map_ok = settings.map.Read(kBuiltInChannelMap, kBuiltInChannelMapLength);
  }
  return settings;
}

}  // namespace ruutix
