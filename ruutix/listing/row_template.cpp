#include "ruutix/listing/row_template.h"

#include <string.h>

#include "ruutix/text/bounded_text.h"
#include "ruutix/text/replace_all.h"

namespace ruutix {

namespace {

struct Tag {
  const char* text;
  size_t length;
};
// By kind: kTime, kTitle, kLink at 1..3.
const Tag kTags[4] = {{"", 0}, {"[aika]", 6}, {"[ohjelma]", 9}, {"[linkki]", 8}};

// The three tags are "[" letters "]" with no bracket inside, so no two
// occurrences of them can overlap, and a new occurrence can only be made
// around a value with no bracket when every character of the value is one
// of the tag's inside letters. Bits per character: 1 << kind when the
// character is none of that tag's inside letters; kBracket for '[' and ']'.
const unsigned kBracket = 1u << 4;

unsigned CharBits(unsigned char c) {
  if (c == '[' || c == ']') return kBracket;
  unsigned bits = 0;
  for (int kind = 1; kind <= 3; ++kind) {
    const Tag& tag = kTags[kind];
    if (!memchr(tag.text + 1, c, tag.length - 2)) bits |= 1u << kind;
  }
  return bits;
}

struct CharTable {
  unsigned char bits[256];
  CharTable() {
    for (int c = 0; c < 256; ++c) bits[c] = static_cast<unsigned char>(CharBits(c));
  }
};
const CharTable kCharTable;

// Bit 1 << kind, for each kind in `wanted`: the value cannot take part in
// a new occurrence of that tag (0 when it holds a bracket). Also the
// value's length. Characters are looked up one by one only until each
// wanted tag has one outside its letters, most often the first; then only
// brackets matter, and the C library finds them.
unsigned InertFor(const char* value, unsigned wanted, size_t* length) {
  unsigned outside = 0;
  const char* c = value;
  for (; *c != '\0' && (outside & wanted) != wanted; ++c) {
    unsigned bits = kCharTable.bits[static_cast<unsigned char>(*c)];
    if (bits & kBracket) return 0;
    outside |= bits;
  }
  size_t rest = strcspn(c, "[]");
  if (c[rest] != '\0') return 0;
  *length = static_cast<size_t>(c - value) + rest;
  return outside & wanted;
}

const char* ValueOf(const RowValues& values, int kind) {
  return kind == 1 ? values.time : kind == 2 ? values.title : values.link;
}

}  // namespace

void RowTemplate::Use(const char* row_template) {
  if (strncmp(source_, row_template, kRowTextBytes - 1) != 0) Read(row_template);
}

void RowTemplate::Read(const char* row_template) {
  source_length_ = CopyText(source_, kRowTextBytes, row_template);
  piece_count_ = 0;
  for (size_t& n : tag_count_) n = 0;
  size_t run = 0;  // start of the text piece not yet stored
  for (size_t i = 0; i < source_length_; ++i) {
    if (source_[i] != '[') continue;
    for (int kind = 1; kind <= 3; ++kind) {
      const Tag& tag = kTags[kind];
      if (strncmp(source_ + i, tag.text, tag.length) != 0) continue;
      if (i > run)
        pieces_[piece_count_++] = {kText, static_cast<unsigned short>(run),
                                   static_cast<unsigned short>(i - run)};
      pieces_[piece_count_++] = {static_cast<Kind>(kind), 0, 0};
      ++tag_count_[kind];
      i += tag.length - 1;
      run = i + 1;
      break;
    }
  }
  if (source_length_ > run)
    pieces_[piece_count_++] = {kText, static_cast<unsigned short>(run),
                               static_cast<unsigned short>(source_length_ - run)};
}

size_t RowTemplate::AssembledLength(const RowValues& values, ValueLengths* lengths) const {
  // Pass k replaces tag k in a text that holds the values of the passes
  // before it: none of those may make a new tag k, and no pass may go over
  // the row's capacity (it would cut there).
  size_t length = source_length_;
  for (int kind = 1; kind <= 3; ++kind) {
    if (tag_count_[kind] == 0) continue;
    // A value in the text must not make a new tag of its own pass or of a
    // later one.
    unsigned later = 0;
    for (int k = kind; k <= 3; ++k) later |= 1u << k;
    size_t value_length = 0;
    if (InertFor(ValueOf(values, kind), later, &value_length) != later) return kReplaced;
    lengths->of[kind] = value_length;
    length = length - tag_count_[kind] * kTags[kind].length + tag_count_[kind] * value_length;
    if (length > kRowTextBytes - 1) return kReplaced;
  }
  return length;
}

void RowTemplate::AppendAssembled(const RowValues& values, const ValueLengths& lengths,
                                  TextBuilder* out) const {
  for (size_t i = 0; i < piece_count_; ++i) {
    const Piece& piece = pieces_[i];
    if (piece.kind == kText)
      out->Append({source_ + piece.from, piece.length});
    else
      out->Append({ValueOf(values, piece.kind), lengths.of[piece.kind]});
  }
}

void RowTemplate::Replace(const RowValues& values, char* row, char* scratch) const {
  CopyText(row, kRowTextBytes, source_);
  bool whole = true;
  for (int kind = 1; kind <= 3; ++kind)
    whole = ReplaceAll(row, kRowTextBytes, kTags[kind].text, ValueOf(values, kind), scratch,
                       kRowTextBytes) &&
            whole;
  size_t length = strlen(row);
  if (!whole && length >= 2) memcpy(row + length - 2, "%b", 2);
}

void RowTemplate::Fill(const RowValues& values, char* row, char* scratch) const {
  ValueLengths lengths;
  if (AssembledLength(values, &lengths) == kReplaced) {
    Replace(values, row, scratch);
    return;
  }
  TextBuilder out(row, kRowTextBytes);
  AppendAssembled(values, lengths, &out);
}

}  // namespace ruutix
