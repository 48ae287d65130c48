#include "ruutix/format/entities.h"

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

}  // namespace

void DecodeEntities(char* text, size_t capacity, char* scratch, size_t scratch_capacity) {
  for (const Entity& e : kEntities)
    ReplaceAll(text, capacity, e.entity, e.character, scratch, scratch_capacity);
}

}  // namespace ruutix
