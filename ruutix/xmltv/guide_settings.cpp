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
  for (const char* c = text; *c; ++c)
    if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F) return false;
  if (IsGuideUrl(text)) return length > 8 && length < kGuideSourceBytes;
  // Another scheme ("ftp://...") is no path.
  const char* scheme_end = strstr(text, "://");
  if (scheme_end) return false;
  return length <= kMaxPathLength;
}

GuideSettings ReadGuideSettings() {
  GuideSettings settings;
  std::string value(kGuideSourceBytes, '\0');
  if (!platform::ReadUserRegistryExpandedString(kKey, kSourceValue, &value[0], value.size()))
    return settings;
  value.resize(strlen(value.c_str()));
  if (!IsGuideSource(value.c_str())) {
    settings.ignored_source = value;
    return settings;
  }
  settings.on = true;
  settings.source = value;

  std::string map_path(kMapPathBytes + 1, '\0');
  if (platform::ReadUserRegistryExpandedString(kKey, kMapValue, &map_path[0], map_path.size()) &&
      map_path[0] != '\0') {
    settings.map_path = map_path.c_str();
    settings.map_ok = ReadMapFile(settings.map_path.c_str(), &settings.map);
  } else {
    settings.map_ok = settings.map.Read(kBuiltInChannelMap, kBuiltInChannelMapLength);
  }
  return settings;
}

}  // namespace ruutix
