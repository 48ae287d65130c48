/*
 * Looks up one date in a 12-by-31 name list, turning bad dates and null entries into empty text.
 */
#include "kalendo/name_lists.h"

namespace kalendo {

const char* NameListEntry(const char* const list[12][31], int month, int day) {
  if (month < 1 || month > 12 || day < 1 || day > 31) return "";
  const char* entry = list[month - 1][day - 1];
  return entry ? entry : "";
}

}  // namespace kalendo
