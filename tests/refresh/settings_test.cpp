// The five parameters into ListingSettings, and the channel choice.
#include <gtest/gtest.h>

#include <string>

#include "ruutix/channels.h"
#include "ruutix/listing_settings.h"
#include "ruutix/state.h"

namespace ruutix {
namespace {

// A failed ASSERT in SetUp makes gtest skip the test body, so the tests run only on a state that
// loaded. TearDown is called even then.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadState()); }
  void TearDown() override { UnloadState(); }
};

TEST_F(SettingsTest, ParameterRules) {
  struct Case {
    const char* count;
    const char* file;
    const char* links;
    std::string row_template;
    std::string layout;
    // expected
    const char* row_count;
    const char* file_output;
    std::string template_out;
    std::string layout_out;
    const char* note;
  };
  // An empty layout turns into these five channels. A layout with text in it replaces the default
  // whole, as "[jim]" does below.
  const std::string default_layout = "[yle1]%b[yle2]%b[mtv3]%b[nelonen]%b[subtv]";
  // The count is cut to 7 characters first and judged as a number after that: "0000000005" becomes
  // "0000000", counts as zero and gives "3", while "-2" and "  +7x" are not zero and stay as
  // typed. Both long templates come out at 127 characters: 117 + 8 for [linkki] + 2 for %b, or 125
  // + 2.
  const Case cases[] = {
      {"5", "k", "k", "[ohjelma]", "[tv4+]", "5", "k", "[ohjelma][linkki]%b", "[tv4+]",
       "all given, links on"},
      {"0", "e", "e", "", "", "3", "e", "[aika] [ohjelma]%b", default_layout,
       "zero count, empty template and layout"},
      {"", "x", "y", "", "", "3", "e", "[aika] [ohjelma]%b", default_layout, "empty count"},
      {"abc", "K", "Kyll\xe4", "[aika]", "[yle1]", "3", "k", "[aika][linkki]%b", "[yle1]",
       "non-numeric count, capital K"},
      {"-2", "kyll\xe4", "e", "x", "y", "-2", "k", "x%b", "y", "negative count stays"},
      {"  +7x", "", "", "", "[jim]", "  +7x", "e", "[aika] [ohjelma]%b", "[jim]",
       "blanks, sign, digits up to the first other"},
      {"-0", "e", "e", "", "", "3", "e", "[aika] [ohjelma]%b", default_layout, "minus zero"},
      {"12345678", "e", "e", "", "", "1234567", "e", "[aika] [ohjelma]%b", default_layout,
       "count cut to 7 characters"},
      {"0000000005", "e", "e", "", "", "3", "e", "[aika] [ohjelma]%b", default_layout,
       "count judged after the cut"},
      {"3", "e", "k", std::string(300, 'r'), std::string(600, 'l'), "3", "e",
       std::string(117, 'r') + "[linkki]%b", std::string(511, 'l'),
       "long template keeps its ending; long layout cut"},
      {"3", "e", "e", std::string(300, 'r'), "", "3", "e", std::string(125, 'r') + "%b",
       default_layout, "long template without links"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // The results land in the global g_buffers, so a case must be checked before the next call
    // writes over them.
    ReadListingSettings(c.count, c.file, c.links, c.row_template.c_str(), c.layout.c_str());
    EXPECT_STREQ(c.row_count, g_buffers.RowCount);
    EXPECT_STREQ(c.file_output, g_buffers.FileOutput);
    EXPECT_EQ(c.template_out, g_buffers.RowTemplate);
    EXPECT_EQ(c.layout_out, g_buffers.Layout);
  }
}

// One sign at most is read, so "+-1" stops before its digit and gives 0. A number beyond the range
// stops at 2147483647 instead of wrapping round.
TEST_F(SettingsTest, DecimalValue) {
  EXPECT_EQ(0, DecimalValue(""));
  EXPECT_EQ(-2, DecimalValue("-2"));
  EXPECT_EQ(12, DecimalValue(" \t12ab"));
  EXPECT_EQ(0, DecimalValue("+-1"));
  EXPECT_EQ(2147483647L, DecimalValue("99999999999999999999"));
}

// [bbcworld] stands at two positions, 63 and 96, and so needs pages 16 and 23; [tv4+] is position
// 79 on page 19. SelectChannels must follow ReadListingSettings, whose layout it works from.
TEST_F(SettingsTest, SelectsSlotsAndPagesFromTheLayout) {
  ReadListingSettings("3", "e", "e", "", "x[bbcworld]y[tv4+]");
  SelectChannels();
  std::string selected;
  for (int p = 1; p <= kLastPosition; ++p)
    if (g_buffers.Selected[p] == '1') selected += std::to_string(p) + " ";
  EXPECT_EQ("63 79 96 ", selected);  // [tv4] at 71 is not selected
  std::string pages;
  // The array counts pages from 0 and the site from 1, hence the i + 1.
  for (int i = 0; i < kPageCount; ++i)
    if (g_page_needed[i]) pages += std::to_string(i + 1) + " ";
  EXPECT_EQ("16 19 23 ", pages);

  // Dropping every channel keeps the pages needed.
  ReadListingSettings("3", "e", "e", "", "no channels");
  // The layout has text but no tag, so the default with its five channels does not step in and the
  // selection becomes empty.
  SelectChannels();
  for (int p = 1; p <= kLastPosition; ++p) EXPECT_EQ('0', g_buffers.Selected[p]);
  EXPECT_TRUE(g_page_needed[15] && g_page_needed[18] && g_page_needed[22]);
}

}  // namespace
}  // namespace ruutix
