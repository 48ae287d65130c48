/*
 * Checks a site host by one left-to-right scan and chooses between the user's registry text and
 * the compiled-in default. Only the registry text goes through the check. Nothing is cached, so
 * each read consults the registry again.
 */
#include "ruutix/site/site_host.h"

#include <string.h>

#include <string>

#include "platform/registry.h"
#include "ruutix/text/bounded_text.h"
#include "ruutix/text/decimal_digits.h"

namespace ruutix {

namespace {
const char kSiteKey[] = "Software\\Ruutix";
const char kSiteHostValue[] = "SiteHost";
// Room to see that a setting is longer than any host allowed.
const size_t kSettingBytes = 1024;
}  // namespace

bool IsSiteHost(const char* text) {
  size_t length = strlen(text);
  if (length == 0 || length > kMaxSiteHostLength) return false;
  size_t i = 0;
  while (i < length && ((text[i] >= 'a' && text[i] <= 'z') || (text[i] >= 'A' && text[i] <= 'Z') ||
                        (text[i] >= '0' && text[i] <= '9') || text[i] == '-' || text[i] == '.'))
    ++i;
  if (i == 0) return false;  // no host before the port
  if (i == length) return true;
  if (text[i] != ':') return false;
  // For "a.fi:8080", 9 - 4 - 1 = 4 digits; the cap of five also keeps the count within
  // ReadFixedDigits' range.
  size_t digits = length - i - 1;
  if (digits == 0 || digits > 5) return false;
  long port = ReadFixedDigits(text + i + 1, static_cast<int>(digits));
  // A non-digit gives -1, so the lower bound rejects "80a" as well as port 0.
  return port >= 1 && port <= 65535;
}

// The build always defines RUUTIX_DEFAULT_SITE_HOST (the CMake cache variable).
const char* DefaultSiteHost() { return RUUTIX_DEFAULT_SITE_HOST; }

bool ReadSiteHostSetting(char* out, size_t capacity) {
  std::string setting(kSettingBytes, '\0');
  // Lengths come from strlen because setting.size() stays 1024. A host too long for `out` is
  // refused, since CopyText would cut it into a different one.
  bool taken = platform::ReadUserRegistryString(kSiteKey, kSiteHostValue, &setting[0],
                                                setting.size()) &&
               IsSiteHost(setting.c_str()) && strlen(setting.c_str()) < capacity;
  CopyText(out, capacity, taken ? setting.c_str() : DefaultSiteHost());
  return taken;
}

}  // namespace ruutix
