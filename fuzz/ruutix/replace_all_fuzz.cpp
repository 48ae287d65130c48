// ReplaceAll against the plain version that searches again from the start
// after every replacement. Input: needle, 0, replacement, 0, text.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include "ruutix/text/replace_all.h"

namespace {

const size_t kCapacity = 4096;

// Restart-from-the-start replacing; false when it grows past the capacity
// or keeps rewriting (then the two need not agree).
bool PlainReplaceAll(std::string& text, const std::string& needle, const std::string& with) {
  for (int rounds = 0; rounds < 20000; ++rounds) {
    size_t at = text.find(needle);
    if (at == std::string::npos) return true;
    text.replace(at, needle.size(), with);
    if (text.size() >= kCapacity) return false;
  }
  return false;
}

// One left-to-right pass over the original occurrences.
std::string ReplaceOnce(const std::string& text, const std::string& needle,
                        const std::string& with) {
  std::string out;
  size_t from = 0;
  for (size_t at; (at = text.find(needle, from)) != std::string::npos; from = at + needle.size()) {
    out.append(text, from, at - from).append(with);
  }
  return out.append(text, from, std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t first = input.find('\0');
  if (first == std::string::npos) return 0;
  size_t second = input.find('\0', first + 1);
  if (second == std::string::npos) return 0;
  std::string needle = input.substr(0, first);
  std::string with = input.substr(first + 1, second - first - 1);
  std::string text = input.substr(second + 1);
  if (needle.empty() || text.size() >= kCapacity) return 0;
  text = text.c_str();  // up to the first zero, as the C text sees it

  static char buffer[kCapacity];
  static char scratch[2 * kCapacity];
  memcpy(buffer, text.c_str(), text.size() + 1);
  bool complete = ruutix::ReplaceAll(buffer, sizeof buffer, needle.c_str(), with.c_str(), scratch,
                                     sizeof scratch);
  if (strlen(buffer) >= kCapacity) __builtin_trap();  // written past the capacity

  std::string expected = text;
  if (with.find(needle) != std::string::npos) {
    expected = ReplaceOnce(text, needle, with);
    if (expected.size() >= kCapacity) return 0;
  } else if (!PlainReplaceAll(expected, needle, with)) {
    return 0;
  }
  if (!complete || expected != buffer) __builtin_trap();
  return 0;
}
