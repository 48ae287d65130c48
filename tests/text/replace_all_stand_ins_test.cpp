// Every pass that stands in for ReplaceAll calls to be faster gives what
// the plain restart version of those calls gives, on random texts made of
// the pieces that make and break occurrences: the page's cell marks, the
// row template, the entity decoding and the layout fill.
#include <gtest/gtest.h>
#include <string.h>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ruutix/format/entities.h"
#include "ruutix/format/layout_fill.h"
#include "ruutix/site/page_marks.h"
#include "ruutix/listing/row_template.h"
#include "ruutix/listing/slot_tags.h"
#include "ruutix/text/bounded_text.h"
#include "tests/support/restart_replace_all.h"

namespace ruutix {
namespace {

using Passes = std::vector<std::pair<std::string, std::string>>;

// The passes in order, each by the restart version; false when one of them
// rewrites for ever.
bool ByRestarting(std::string* text, const Passes& passes) {
  for (const auto& pass : passes)
    if (!test_support::PlainReplaceAll(text, pass.first, pass.second)) return false;
  return true;
}

struct StandIn {
  const char* name;
  std::vector<const char*> pieces;  // what its random texts are made of
  size_t max_pieces;
  // The stand-in on `text` (and `values`, random texts too), with the
  // passes it stands in for.
  std::function<std::string(const std::string& text, const std::vector<std::string>& values,
                            Passes* passes)>
      run;
};

std::string MarkCellsOf(const std::string& text, const std::vector<std::string>&,
                        Passes* passes) {
  for (const char* opening : {"<td class=\"first\">", "<td class=\"firstlast\">",
                              "<td class=\"\">", "<td class=\"last\">"})
    passes->push_back({opening, kCellMarker});
  std::string page = text;
  MarkedPage marked;
  MarkCells(&page[0], &marked);
  std::string result(marked.text, marked.length);
  // Every marker of the result, old and new, is in the list.
  std::vector<size_t> markers;
  for (size_t at = result.find(kCellMarker); at != std::string::npos;
       at = result.find(kCellMarker, at + 1))
    markers.push_back(at);
  EXPECT_EQ(markers, marked.markers) << text;
  return result;
}

std::string FillRow(const std::string& text, const std::vector<std::string>& values,
                    Passes* passes) {
  *passes = {{"[aika]", values[0]}, {"[ohjelma]", values[1]}, {"[linkki]", values[2]}};
  RowTemplate row_template;
  row_template.Use(text.c_str());
  char row[kRowTextBytes], scratch[kRowTextBytes];
  row_template.Fill({values[0].c_str(), values[1].c_str(), values[2].c_str()}, row, scratch);
  return row;
}

std::string DecodeEntitiesOf(const std::string& text, const std::vector<std::string>&,
                             Passes* passes) {
  *passes = {{"&nbsp;", ""},      {"&#039;", "'"},    {"&#229;", "\xE5"},
             {"&#228;", "\xE4"},  {"&#246;", "\xF6"}, {"&#196;", "\xC4"},
             {"&#233;", "\xE9"},  {"&amp;", "&"},     {"&quot;", "\""}};
  char decoded[512], scratch[512];
  snprintf(decoded, sizeof decoded, "%s", text.c_str());
  DecodeEntities(decoded, sizeof decoded, scratch, sizeof scratch);
  return decoded;
}

// The layout fill stands in for one ReplaceAll per selected slot, in slot
// order, on the layout's own text: as the restart version, each tag becomes
// a mark no text holds, then each mark its slot's rows (so neither the rows
// nor text that meets across them is searched for tags). "[bbcworld]" is
// in slots 63 and 96; "[mtv3]" and "[mtv3max]" begin alike.
std::string FillLayoutOf(const std::string& text, const std::vector<std::string>& values,
                         Passes* passes) {
  SlotTags tags;
  tags.Add("[oma]");
  struct SlotValue {
    int slot;
    std::string rows;
  };
  std::vector<SlotValue> slots = {{1, values[0]},           {3, values[1]},  {11, values[2]},
                                  {63, values[2] + "@63"}, {96, "@96"},
                                  {tags.SlotOfTag("[oma]"), values[1]}};
  for (const SlotValue& s : slots)
    passes->push_back({tags.Tag(s.slot), "\x01" + std::to_string(s.slot) + "\x02"});
  for (const SlotValue& s : slots)
    passes->push_back({"\x01" + std::to_string(s.slot) + "\x02", s.rows});

  const ChannelSelection channels = SelectChannels(text.c_str(), &tags);
  auto fill = [&](size_t capacity) {
    std::vector<char> buffer(capacity), rows(512);
    TextBuilder out(buffer.data(), capacity);
    auto rows_of = [](void* context, int slot, char* into, size_t room) {
      for (const SlotValue& s : *static_cast<std::vector<SlotValue>*>(context))
        if (s.slot == slot) CopyText(into, room, s.rows.c_str());
    };
    FillLayout(text.c_str(), channels, tags, rows_of, &slots, rows.data(), rows.size(), &out);
    return std::string(out.text());
  };
  const std::string whole = fill(512);
  // At a smaller capacity the same text cut at it, one less before a "%b",
  // with nothing after the cut. (Its pieces hold no lone "%", so no "%b"
  // meets across a tag.)
  const size_t capacity = 1 + (7 * text.size() + values[1].size()) % 48;
  const size_t kept = WholeMarkCut(whole.c_str(), whole.size(), capacity - 1);
  EXPECT_EQ(whole.substr(0, kept), fill(capacity)) << text << " | " << capacity;
  return whole;
}

TEST(ReplaceAllStandIns, GiveTheRestartVersionsResult) {
  const StandIn stand_ins[] = {
      {"cell marks",
       {"<td class=\"first\">", "<td class=\"firstlast\">", "<td class=\"\">",
        "<td class=\"last\">", "<td class=\"other\">", "<aloitussolu>", "<td class=\"", "first",
        "last", "\">", "<td", "x", "<"},
       16, MarkCellsOf},
      {"row template",
       {"[aika]", "[ohjelma]", "[linkki]", "[", "]", "a", "ka]", "[ai", "[oh", "jelma]", "[lin",
        "kki]", " ", "%b", "20"},
       10, FillRow},
      {"entities",
       {"&amp;", "&nbsp;", "&quot;", "&#228;", "&#039;", "&", ";", "am", "p;", "&#", "22",
        "8;", "nb", "sp", "quot", "x"},
       14, DecodeEntitiesOf},
      {"layout fill",
       {"[yle1]", "[mtv3]", "[mtv3max]", "[bbcworld]", "[oma]", "[foo]", "[yle", "1]", "[mtv3",
        "max]", "[", "]", "%b", "b", "x"},
       12, FillLayoutOf},
  };
  std::mt19937 random(20260301);
  for (const StandIn& s : stand_ins) {
    SCOPED_TRACE(s.name);
    auto text = [&](size_t max_pieces) {
      std::string t;
      size_t n = std::uniform_int_distribution<size_t>(0, max_pieces)(random);
      for (size_t i = 0; i < n; ++i) t += s.pieces[random() % s.pieces.size()];
      return t;
    };
    int compared = 0;
    for (int round = 0; round < 20000; ++round) {
      std::string input = text(s.max_pieces);
      std::vector<std::string> values = {text(2), text(4), text(3)};
      Passes passes;
      std::string ours = s.run(input, values, &passes);
      std::string expected = input;
      // Results past the stand-ins' capacities are cut; those are tested
      // beside each.
      if (!ByRestarting(&expected, passes) || expected.size() >= 500) continue;
      ASSERT_EQ(expected, ours) << input << " | " << values[0] << " | " << values[1] << " | "
                                << values[2];
      ++compared;
    }
    EXPECT_GT(compared, 15000);
  }
}

}  // namespace
}  // namespace ruutix
