// ReplaceAll against the plain version that searches again from the start
// after every replacement. Input: needle, 0, replacement, 0, text.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include "ruutix/text/replace_all.h"
#include "tests/support/restart_replace_all.h"

namespace {

const size_t kCapacity = 4096;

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
    expected = test_support::ReplaceEachOnce(text, needle, with);
    if (expected.size() >= kCapacity) return 0;
  } else if (!test_support::RestartReplaceAll(&expected, needle, with, 20000, kCapacity - 1)) {
    return 0;
  }
  if (!complete || expected != buffer) __builtin_trap();
  return 0;
}
