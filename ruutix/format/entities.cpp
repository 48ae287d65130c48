#include "ruutix/format/entities.h"

#include <string.h>

#include "ruutix/text/replace_all.h"

namespace ruutix {

namespace {

struct Entity {
  const char* entity;
  const char* character;
};

// The order matters: "&amp;" comes after the numeric ones.
const Entity kEntities[] = {
    {"&nbsp;", ""},      {"&#039;", "'"},     {"&#229;", "\xE5"}, {"&#228;", "\xE4"},
    {"&#246;", "\xF6"},  {"&#196;", "\xC4"},  {"&#233;", "\xE9"}, {"&amp;", "&"},
    {"&quot;", "\""},
};
const int kEntityCount = sizeof kEntities / sizeof kEntities[0];
const int kNbsp = 0, kAmp = 7, kQuot = 8;

// Bit i: entity i occurs in `text`, found in one scan from '&' to '&'.
unsigned EntitiesIn(const char* text) {
  unsigned found = 0;
  for (const char* at = strchr(text, '&'); at; at = strchr(at + 1, '&'))
    for (int i = 0; i < kEntityCount; ++i)
      if (at[1] == kEntities[i].entity[1] &&
          strncmp(at, kEntities[i].entity, strlen(kEntities[i].entity)) == 0)
        found |= 1u << i;
  return found;
}

}  // namespace

void DecodeEntities(char* text, size_t capacity, char* scratch, size_t scratch_capacity) {
  // Each entity begins with '&' and ends with ';', with neither inside, so
  // no two occurrences overlap, and a pass can only make a new occurrence
  // of a later entity where its replacement holds '&' ("&amp;quot;" gives
  // "&quot;") or is empty ("&am&nbsp;p;" gives "&amp;"). So a pass whose
  // entity does not occur, and that no earlier pass can make, changes
  // nothing and is left out.
  unsigned present = EntitiesIn(text);
  if (present & (1u << kNbsp)) present = ~0u;
  if (present & (1u << kAmp)) present |= 1u << kQuot;
  for (int i = 0; i < kEntityCount; ++i)
    if (present & (1u << i))
      ReplaceAll(text, capacity, kEntities[i].entity, kEntities[i].character, scratch,
                 scratch_capacity);
}

}  // namespace ruutix
