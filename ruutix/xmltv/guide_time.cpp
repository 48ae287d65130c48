/*
 * Turns a guide's time text into seconds since 1970 in UTC. The text is split at blanks into a
 * word of digits and an optional zone word. The digits are laid over defaults for the parts left
 * out, the zone becomes minutes east of UTC, and the result is stored only once every check has
 * passed.
 */
#include "ruutix/xmltv/guide_time.h"

#include <stddef.h>
#include <string.h>

#include <string_view>

#include "civil/civil_date.h"
#include "ruutix/text/ascii_case.h"
#include "ruutix/text/decimal_digits.h"
#include "ruutix/xmltv/zone_names.h"

namespace ruutix {

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The zone's offset east of UTC in minutes.
bool ZoneOffset(const char* zone, size_t length, int* minutes) {
  // A signed word of five characters is settled here and never looked up by name: "-0330" gives
  // -(3 * 60 + 30) = -210.
  if (length == 5 && (zone[0] == '+' || zone[0] == '-')) {
    long hours = ReadFixedDigits(zone + 1, 2), mins = ReadFixedDigits(zone + 3, 2);
    if (hours < 0 || mins < 0 || hours > 14 || mins > 59) return false;
    *minutes = (zone[0] == '-' ? -1 : 1) * (hours * 60 + mins);
    return true;
  }
  for (size_t i = 0; i < kZoneNameCount; ++i) {
    const ZoneName& z = kZoneNames[i];
    if (EqualsNoCase(z.name, std::string_view(zone, length))) {
      *minutes = z.offset_minutes;
      return true;
    }
  }
  return false;
}

}  // namespace

bool ParseGuideTime(const char* text, int64_t* utc_seconds) {
  if (!text) return false;
  // Up to two words between blanks: the digits and the zone.
  const char* words[2];
  size_t lengths[2];
  int count = 0;
  for (const char* c = text; *c;) {
    if (IsSpace(*c)) {
      ++c;
      continue;
    }
    if (count == 2) return false;
    const char* start = c;
    while (*c && !IsSpace(*c)) ++c;
    words[count] = start;
    lengths[count++] = static_cast<size_t>(c - start);
  }
  if (count == 0) return false;
  size_t n = lengths[0];
  if (n < 4 || n > 14 || n % 2 != 0) return false;
  for (size_t i = 0; i < n; ++i)
    if (!IsDigit(words[0][i])) return false;
  // The digits overwrite the front of this default, so "200108" becomes "20010801000000", midnight
  // on the first. The limit of 14 on n keeps the final zero in place.
  char full[15] = "00000101000000";
  memcpy(full, words[0], n);
  int offset = 0;
  if (count == 2 && !ZoneOffset(words[1], lengths[1], &offset)) return false;

  // All digits (checked above), so each reading is in [0, 10^count - 1].
  int year = static_cast<int>(ReadFixedDigits(full, 4));
  int month = static_cast<int>(ReadFixedDigits(full + 4, 2));
  int day = static_cast<int>(ReadFixedDigits(full + 6, 2));
  int hour = static_cast<int>(ReadFixedDigits(full + 8, 2));
  int minute = static_cast<int>(ReadFixedDigits(full + 10, 2));
  int second = static_cast<int>(ReadFixedDigits(full + 12, 2));
  // DaysFromCivil counts 31 February on into March, so impossible dates must be refused before it.
  if (year < 1 || month < 1 || month > 12 || !civil::IsValidDate(year, month, day)) return false;
  if (hour > 23 || minute > 59 || second > 59) return false;
  // Local time east of UTC is ahead, so the offset is subtracted: "197001010200 +0200" gives 7200
  // - 7200 = 0.
  int64_t days = civil::DaysFromCivil(year, month, day);
  *utc_seconds = days * 86400 + hour * 3600 + minute * 60 + second - offset * 60;
  return true;
}

}  // namespace ruutix
