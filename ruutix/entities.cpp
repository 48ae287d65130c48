#include "ruutix/entities.h"

#include "ruutix/text_ops.h"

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

void DecodeEntities(char* text, size_t capacity) {
  for (const Entity& e : kEntities) ReplaceAll(text, capacity, e.entity, e.character);
}

}  // namespace ruutix
