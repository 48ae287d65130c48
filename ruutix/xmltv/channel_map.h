// The channel map: which guide channel feeds which channel tag.
//
//   # comment
//   [yle1]<TAB>YleTV1.fi|Yle TV1
//   [kutonen]<TAB>Kutonen.fi|Kutonen
//
// One line per tag, the tag, a tab, and names separated by "|": channel ids
// or display names. "#" starts a comment. The text is UTF-8 (a leading byte
// order mark is skipped).
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

namespace ruutix {

struct MapLine {
  std::string tag;                 // "[yle1]"
  std::vector<std::string> names;  // case-folded (FoldName), in the line's order
};

// `name` in the form names are compared in: the blanks at either end
// (space, tab, CR, LF, VT, FF) dropped, A-Z and U+00C0-U+00DE but U+00D7
// as their small letters, every other character as it is ("STRASSE" is
// not "straße", "ΕΡΤ" not "ερτ"). The bundled site folds by the same rule
// (site/channel_map.py fold_name).
std::string FoldName(const char* utf8, size_t length);

// An id without its feed suffix: "YleTV1.fi@SD" -> "YleTV1.fi".
size_t IdLengthWithoutFeed(const char* id, size_t length);

class ChannelMap {
 public:
  // The lines of `text`; false (and no lines) when a line that is neither
  // empty nor a comment is no "[tag]<TAB>names".
  bool Read(const char* text, size_t length);
  const std::vector<MapLine>& lines() const { return lines_; }

 private:
  std::vector<MapLine> lines_;
};

// The map built in: site/channel-map.tsv as it was at build time.
extern const char kBuiltInChannelMap[];
extern const size_t kBuiltInChannelMapLength;

}  // namespace ruutix
