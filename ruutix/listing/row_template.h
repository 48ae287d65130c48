// The row template read once into its pieces: the text between the tags
// "[aika]", "[ohjelma]" and "[linkki]", and the tags, so that each row is
// assembled by appending. The row is the template with "[aika]" replaced by
// the time, then "[ohjelma]" by the title, then "[linkki]" by the link,
// each with ReplaceAll; where appending could give anything else (a value
// that could make a new tag with the text around it, a row over its
// capacity), the row is made by the three replacements themselves.
#pragma once

#include <stddef.h>

#include <string_view>

#include "ruutix/listing/capacities.h"

namespace ruutix {

class TextBuilder;

// What goes in place of the tags.
struct RowValues {
  const char* time;
  const char* title;
  const char* link;
};

class RowTemplate {
 public:
  RowTemplate() { Read(""); }

  // Splits `row_template` (cut to kRowTextBytes - 1 characters) into its
  // pieces, when it differs from the template read last.
  void Use(const char* row_template);

  // The lengths of the values of the kinds the template holds (by Kind).
  struct ValueLengths {
    size_t of[4] = {};
  };
  // The row's length when it is assembled from the pieces, with the
  // values' lengths into `lengths`; kReplaced when only the replacements
  // give it.
  static const size_t kReplaced = static_cast<size_t>(-1);
  size_t AssembledLength(const RowValues& values, ValueLengths* lengths) const;
  // Appends the pieces with the values in place (AssembledLength was not
  // kReplaced for them and gave `lengths`).
  void AppendAssembled(const RowValues& values, const ValueLengths& lengths,
                       TextBuilder* out) const;

  // The row by the three ReplaceAll calls into `row` (kRowTextBytes), with
  // `scratch` (kRowTextBytes) as their work area. A row cut at its capacity
  // still ends in "%b", so the rows shown after it do not run on in the
  // same line.
  void Replace(const RowValues& values, char* row, char* scratch) const;

  // Either way, into `row`.
  void Fill(const RowValues& values, char* row, char* scratch) const;

 private:
  enum Kind : unsigned char { kText, kTime, kTitle, kLink };
  struct Piece {
    Kind kind;
    unsigned short from;    // kText: offset into source_
    unsigned short length;  // kText
  };
  void Read(const char* row_template);

  char source_[kRowTextBytes];
  size_t source_length_ = 0;
  // Every tag is at least six characters, and a text piece lies between
  // two tags at most.
  static const size_t kMaxPieces = 2 * (kRowTextBytes / 6) + 1;
  Piece pieces_[kMaxPieces];
  size_t piece_count_ = 0;
  size_t tag_count_[4] = {};  // by Kind
};

}  // namespace ruutix
