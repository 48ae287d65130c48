// A REGEDIT4 file stands in for the current-user registry:
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\Software\Serious Samurize\General]
//   "DirPath"="C:\\Apps\\Desk"
//   "Count"=dword:00000001
//   "Guide"=hex(2):25,48,4f,4d,45,25,00
//   "Guides"=hex(7):61,00,62,00,00
//
// Key and value names compare without letter case, as in the registry.
// "..." values are REG_SZ; hex(2): values are REG_EXPAND_SZ (the bytes of
// the text and its zero, lines continued by a final backslash); hex(7):
// values are REG_MULTI_SZ (each text's bytes and zero, and one more zero);
// dword: and other hex: values are other types.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <string>

#include "platform/registry.h"

namespace platform {
namespace {

const char kUserHive[] = "HKEY_CURRENT_USER\\";
const char kExpandPrefix[] = "hex(2):";
const char kMultiPrefix[] = "hex(7):";

enum ValueKind { kNoValue, kText, kExpandText, kMultiText, kOtherType };

// Reads one line without its line end; false at the end of the file.
bool ReadLine(FILE* file, std::string& line) {
  line.clear();
  char chunk[4096];
  while (fgets(chunk, sizeof chunk, file)) {
    line += chunk;
    if (line.back() == '\n') break;
  }
  if (line.empty()) return false;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return true;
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

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes "25,48,...,00" (blanks allowed around each byte) into its bytes.
// False on anything but comma-separated bytes.
bool DecodeHexBytes(const std::string& hex, std::string& result) {
  result.clear();
  size_t i = 0;
  while (i < hex.size()) {
    while (i < hex.size() && (hex[i] == ' ' || hex[i] == '\t')) ++i;
    if (i == hex.size()) break;
    if (i + 1 >= hex.size()) return false;
    int high = HexDigit(hex[i]);
    int low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    result += static_cast<char>(high * 16 + low);
    i += 2;
    while (i < hex.size() && (hex[i] == ' ' || hex[i] == '\t')) ++i;
    if (i < hex.size() && hex[i] != ',') return false;
    ++i;
  }
  return true;
}

// The same, cut before the first zero byte: the text of a hex(2): value.
bool DecodeHexText(const std::string& hex, std::string& result) {
  if (!DecodeHexBytes(hex, result)) return false;
  result.resize(strlen(result.c_str()));
  return true;
}

// The value's data, joined over lines that end in a backslash.
std::string ContinuedData(FILE* file, std::string data) {
  std::string line;
  while (!data.empty() && data.back() == '\\' && ReadLine(file, line)) {
    data.pop_back();
    data += line;
  }
  if (!data.empty() && data.back() == '\\') data.pop_back();
  return data;
}

ValueKind FindValue(const char* key_path, const char* value_name, std::string& value) {
  const char* file_path = getenv("PLUGIN_REGISTRY");
  if (!file_path || !*file_path) return kNoValue;
  FILE* file = fopen(file_path, "rb");
  if (!file) return kNoValue;

  std::string wanted_key = std::string(kUserHive) + key_path;
  bool in_key = false;
  ValueKind kind = kNoValue;
  std::string text;
  while (kind == kNoValue && ReadLine(file, text)) {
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
    size_t prefix = sizeof kExpandPrefix - 1;
    if (next < text.size() && text[next] == '"' && ReadQuoted(text, next, value, next)) {
      kind = kText;
    } else if (strncasecmp(text.c_str() + next, kExpandPrefix, prefix) == 0 &&
               DecodeHexText(ContinuedData(file, text.substr(next + prefix)), value)) {
      kind = kExpandText;
    } else if (strncasecmp(text.c_str() + next, kMultiPrefix, prefix) == 0 &&
               DecodeHexBytes(ContinuedData(file, text.substr(next + prefix)), value)) {
      kind = kMultiText;
    } else {
      kind = kOtherType;
    }
  }
  fclose(file);
  return kind;
}

// %NAME% becomes the environment variable's value; a name that is not set,
// and a % without a closing one, stay as written.
std::string ExpandVariables(const std::string& text) {
  std::string result;
  size_t i = 0;
  while (i < text.size()) {
    size_t open = text.find('%', i);
    if (open == std::string::npos) {
      result.append(text, i, std::string::npos);
      break;
    }
    result.append(text, i, open - i);
    size_t close = text.find('%', open + 1);
    if (close == std::string::npos) {
      result.append(text, open, std::string::npos);
      break;
    }
    std::string name = text.substr(open + 1, close - open - 1);
    const char* set = name.empty() ? nullptr : getenv(name.c_str());
    if (set) {
      result += set;
    } else {
      result.append(text, open, close - open + 1);
    }
    i = close + 1;
  }
  return result;
}

bool CopyOut(const std::string& value, char* out, size_t capacity) {
  if (value.size() + 1 > capacity) return false;
  memcpy(out, value.c_str(), value.size() + 1);
  return true;
}

}  // namespace

bool ReadUserRegistryMultiString(const char* key_path, const char* value_name, char* out,
                                 size_t capacity) {
  out[0] = out[1] = '\0';
  std::string value;
  if (FindValue(key_path, value_name, value) != kMultiText) return false;
  return CopyMultiString(value.data(), value.size(), out, capacity);
}

bool ReadUserRegistryString(const char* key_path, const char* value_name, char* out,
                            size_t capacity) {
  out[0] = '\0';
  std::string value;
  ValueKind kind = FindValue(key_path, value_name, value);
  if (kind != kText && kind != kExpandText) return false;
  return CopyOut(value, out, capacity);
}

bool ReadUserRegistryExpandedString(const char* key_path, const char* value_name, char* out,
                                    size_t capacity) {
  out[0] = '\0';
  std::string value;
  ValueKind kind = FindValue(key_path, value_name, value);
  if (kind == kExpandText) value = ExpandVariables(value);
  if (kind != kText && kind != kExpandText) return false;
  return CopyOut(value, out, capacity);
}

}  // namespace platform
