/*
 * Parses the channel map text into tags and the folded names listed for each. Read cuts the text
 * at line feeds and hands each piece to ReadLine, which drops comments, checks the tag and puts
 * the names through FoldName. Entries gather in a local list that takes the place of lines_ only
 * once the whole text has parsed, so a refused line leaves the map empty.
 */
#include "ruutix/xmltv/channel_map.h"

#include <string.h>

namespace ruutix {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

void Trim(const char** from, const char** to) {
  while (*from < *to && IsBlank(**from)) ++*from;
  while (*to > *from && IsBlank((*to)[-1])) --*to;
}

bool ReadLine(const char* from, const char* to, std::vector<MapLine>* lines) {
  const char* hash = static_cast<const char*>(memchr(from, '#', static_cast<size_t>(to - from)));
  if (hash) to = hash;
  while (to > from && IsBlank(to[-1])) --to;
  const char* probe = from;
  while (probe < to && IsBlank(*probe)) ++probe;
  if (probe == to) return true;  // empty or a comment
  // Trailing blanks are already cut, so a "[yle1]" followed by nothing but a tab has no tab left
  // here and is refused.
  const char* tab = static_cast<const char*>(memchr(from, '\t', static_cast<size_t>(to - from)));
  if (!tab) return false;
  const char* tag_from = from;
  const char* tag_to = tab;
  Trim(&tag_from, &tag_to);
  if (tag_to - tag_from < 2 || *tag_from != '[' || tag_to[-1] != ']') return false;
  MapLine line;
  line.tag.assign(tag_from, tag_to);
  // In "Kutonen.fi||Kutonen" the empty middle piece folds to nothing and is skipped, which leaves
  // two names. A line with only "|" after its tab still gets an entry, without names.
  for (const char* name = tab + 1; name <= to;) {
    const char* bar = static_cast<const char*>(memchr(name, '|', static_cast<size_t>(to - name)));
    const char* end = bar ? bar : to;
    std::string folded = FoldName(name, static_cast<size_t>(end - name));
    if (!folded.empty()) line.names.push_back(folded);
    name = end + 1;
  }
  lines->push_back(line);
  return true;
}

}  // namespace

std::string FoldName(const char* utf8, size_t length) {
  const char* from = utf8;
  const char* to = utf8 + length;
  Trim(&from, &to);
  std::string out(from, to);
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (c >= 'A' && c <= 'Z') {
      out[i] = static_cast<char>(c + 32);
    } else if (c == 0xC3 && i + 1 < out.size()) {
      // U+00C0..U+00DE (but U+00D7) as their small letters.
      unsigned char d = static_cast<unsigned char>(out[i + 1]);
      // "Ä" is C3 84 and becomes C3 A4, so the length stays the same.
      if (d >= 0x80 && d <= 0x9E && d != 0x97) out[i + 1] = static_cast<char>(d + 0x20);
      ++i;
    }
  }
  return out;
}

size_t IdLengthWithoutFeed(const char* id, size_t length) {
  const char* at = static_cast<const char*>(memchr(id, '@', length));
  return at ? static_cast<size_t>(at - id) : length;
}

bool ChannelMap::Read(const char* text, size_t length) {
  lines_.clear();
  const char* end = text + length;
  if (length >= 3 && memcmp(text, "\xEF\xBB\xBF", 3) == 0) text += 3;
  std::vector<MapLine> lines;
  while (text < end) {
    const char* newline = static_cast<const char*>(memchr(text, '\n', static_cast<size_t>(end - text)));
    const char* line_end = newline ? newline : end;
    if (!ReadLine(text, line_end, &lines)) return false;
    text = newline ? newline + 1 : end;
  }
  lines_.swap(lines);
  return true;
}

}  // namespace ruutix
