// Rows assembled from the row template's pieces against the three
// ReplaceAll calls in order, the way the rows were made before.
#include <gtest/gtest.h>
#include <string.h>

#include <random>
#include <string>

#include "ruutix/listing/row_template.h"
#include "ruutix/text/bounded_text.h"
#include "ruutix/text/replace_all.h"

namespace ruutix {
namespace {

// The reference: the template, then "[aika]", "[ohjelma]" and "[linkki]"
// replaced in that order; a cut row ends in "%b".
std::string ThreeReplacements(const std::string& row_template, const RowValues& values) {
  char row[kRowTextBytes], scratch[kRowTextBytes];
  CopyText(row, sizeof row, row_template.c_str());
  bool whole = ReplaceAll(row, sizeof row, "[aika]", values.time, scratch, sizeof scratch);
  whole = ReplaceAll(row, sizeof row, "[ohjelma]", values.title, scratch, sizeof scratch) && whole;
  whole = ReplaceAll(row, sizeof row, "[linkki]", values.link, scratch, sizeof scratch) && whole;
  size_t length = strlen(row);
  if (!whole && length >= 2) memcpy(row + length - 2, "%b", 2);
  return row;
}

std::string Filled(RowTemplate* row_template, const std::string& text, const RowValues& values) {
  row_template->Use(text.c_str());
  std::string row(kRowTextBytes + 1, '#');  // one guard byte past the capacity
  std::string scratch(kRowTextBytes, '\0');
  row_template->Fill(values, &row[0], &scratch[0]);
  EXPECT_EQ('#', row[kRowTextBytes]);
  // Appended into a record: the same text as filled into the row.
  RowTemplate::ValueLengths lengths;
  size_t length = row_template->AssembledLength(values, &lengths);
  if (length != RowTemplate::kReplaced) {
    char record[kRowTextBytes];
    TextBuilder out(record, sizeof record);
    row_template->AppendAssembled(values, lengths, &out);
    EXPECT_EQ(length, out.length());
    EXPECT_STREQ(row.c_str(), record);
  }
  return row.c_str();
}

TEST(RowTemplateTest, TrickyTemplatesAndValuesGiveTheReplacementsRow) {
  const std::string long_title(600, 'T');
  struct Case {
    const char* row_template;
    RowValues values;
  } cases[] = {
      {"[aika] [ohjelma][linkki]%b", {"20:30", "Uutiset", "%l127.0.0.1:18080/o?id=1"}},
      {"[aika] [ohjelma]%b", {"20:30", "Uutiset", ""}},
      {"", {"20:30", "Uutiset", "%lx"}},
      {"[aika][aika] [ohjelma] [ohjelma][linkki][linkki]%b", {"20:30", "A", "%l/b"}},
      // Titles and links holding tags.
      {"[aika] [ohjelma][linkki]%b", {"20:30", "Elokuva [linkki] osa 2", "%l/x"}},
      {"[aika] [ohjelma][linkki]%b", {"20:30", "Sarja [aika] [ohjelma]", "%l/x"}},
      {"[aika] [ohjelma][linkki]%b", {"20:30", "Uutiset", "%l/[linkki]"}},
      {"[aika] [ohjelma][linkki]%b", {"20:30", "[linki", "ki]"}},
      {"[ohjelma] [aika]%b", {"[ohjelma]", "x", "y"}},
      // Values that make a tag with the template's text around them.
      {"[ai[aika]ka] [ohjelma]%b", {"", "x", "y"}},
      {"[oh[aika]ma]%b", {"jel", "Ohjelma", "y"}},
      {"[link[ohjelma]%b", {"20:30", "ki]", "%l/z"}},
      {"[l[ohjelma]i]%b", {"20:30", "ink", "%l/z"}},
      {"[lin[linkki]i]%b", {"20:30", "T", "kk"}},
      {"[ai[aika]ka]%b", {"[ai", "T", "L"}},  // rewrites until the bound
      {"[aika] [ohjelma]%b", {"20:30", "", "L"}},
      {"[aika] [ohjelma]%b", {"20:30", "aika", "L"}},
      {"[[aika]]%b", {"aika", "T", "L"}},
      // Rows over the capacity: cut, ending in "%b".
      {"[ohjelma][ohjelma]%b", {"20:30", long_title.c_str(), "L"}},
      {"[ohjelma][linkki][ohjelma]%b", {"20:30", long_title.c_str(), "[ohjelma]"}},
      {"[ohjelma][ohjelma]", {"20:30", long_title.c_str(), "L"}},
  };
  RowTemplate row_template;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row_template) + " | " + c.values.time + " | " + c.values.title +
                 " | " + c.values.link);
    EXPECT_EQ(ThreeReplacements(c.row_template, c.values),
              Filled(&row_template, c.row_template, c.values));
  }
}

TEST(RowTemplateTest, RandomTemplatesAndValuesGiveTheReplacementsRow) {
  // Pieces of tags, brackets and the tags' own letters, so that tags are
  // made and broken across the values often.
  const char* const pieces[] = {"[aika]", "[ohjelma]", "[linkki]", "[", "]", "a", "i", "k",
                                "ka]", "[ai", "[oh", "jelma]", "[lin", "kki]", "l", " ", ":",
                                "%b", "x", "20"};
  const size_t piece_count = sizeof pieces / sizeof pieces[0];
  std::mt19937 random(20080302);
  auto text = [&](size_t max_pieces) {
    std::string t;
    size_t n = std::uniform_int_distribution<size_t>(0, max_pieces)(random);
    for (size_t i = 0; i < n; ++i) t += pieces[random() % piece_count];
    return t;
  };
  RowTemplate row_template;
  int assembled = 0;
  for (int round = 0; round < 40000; ++round) {
    // The template changes now and then, as between refreshes.
    std::string templ = text(12);
    if (templ.size() >= 128) templ.resize(127);
    for (int row = 0; row < 4; ++row) {
      std::string time = text(2).substr(0, 5), title = text(6), link = text(4);
      if (round % 50 == 0) title += std::string(400, 'x');
      RowValues values{time.c_str(), title.c_str(), link.c_str()};
      ASSERT_EQ(ThreeReplacements(templ, values), Filled(&row_template, templ, values))
          << templ << " | " << time << " | " << title << " | " << link;
      RowTemplate::ValueLengths lengths;
      if (row_template.AssembledLength(values, &lengths) != RowTemplate::kReplaced) ++assembled;
    }
  }
  // Most rows take the appending path (else the walk shows little).
  EXPECT_GT(assembled, 40000);
}

}  // namespace
}  // namespace ruutix
