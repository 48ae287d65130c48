// A REGEDIT4 file stands in for the current-user registry:
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\Software\Serious Samurize\General]
//   "DirPath"="C:\\Apps\\Desk"
//   "Count"=dword:00000001
//
// Key and value names compare without letter case, as in the registry.
// Only "..." values are strings; dword: and hex: values are other types.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <string>

#include "platform/registry.h"

namespace platform {
namespace {

const char kUserHive[] = "HKEY_CURRENT_USER\\";

std::string TrimLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

// Reads a quoted .reg text starting at text[at] == '"'. Sets `next` past the
// closing quote. Returns false when the quote is not closed.
bool ReadQuoted(const std::string& text, size_t at, std::string& result, size_t& next) {
  result.clear();
  for (size_t i = at + 1; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\\' && i + 1 < text.size()) {
      result += text[++i];
    } else if (c == '"') {
      next = i + 1;
      return true;
    } else {
      result += c;
    }
  }
  return false;
}

}  // namespace

bool ReadUserRegistryString(const char* key_path, const char* value_name, char* out,
                            size_t capacity) {
  out[0] = '\0';
  const char* file_path = getenv("PLUGIN_REGISTRY");
  if (!file_path || !*file_path) return false;
  FILE* file = fopen(file_path, "rb");
  if (!file) return false;

  std::string wanted_key = std::string(kUserHive) + key_path;
  bool in_key = false;
  bool found = false;
  std::string value;
  char chunk[4096];
  std::string line;
  while (!found && fgets(chunk, sizeof chunk, file)) {
    line += chunk;
    if (line.back() != '\n' && !feof(file)) continue;  // a longer line goes on
    std::string text = TrimLineEnd(line);
    line.clear();
    if (!text.empty() && text[0] == '[') {
      size_t close = text.rfind(']');
      std::string name = text.substr(1, close == std::string::npos ? std::string::npos : close - 1);
      in_key = strcasecmp(name.c_str(), wanted_key.c_str()) == 0;
      continue;
    }
    if (!in_key || text.empty() || text[0] != '"') continue;
    std::string name;
    size_t next = 0;
    if (!ReadQuoted(text, 0, name, next)) continue;
    if (strcasecmp(name.c_str(), value_name) != 0) continue;
    if (next >= text.size() || text[next] != '=') continue;
    ++next;
    if (next < text.size() && text[next] == '"' && ReadQuoted(text, next, value, next)) {
      found = true;
    } else {
      break;  // the value exists but is not a string
    }
  }
  fclose(file);
  if (!found || value.size() + 1 > capacity) return false;
  memcpy(out, value.c_str(), value.size() + 1);
  return true;
}

}  // namespace platform
