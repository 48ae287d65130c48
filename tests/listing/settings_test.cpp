// The five parameters into ListingSettings, and the channel choice.
#include <gtest/gtest.h>

#include <string>

#include "ruutix/listing/channels.h"
#include "ruutix/listing/listing_settings.h"
#include "ruutix/text/leading_decimal.h"
#include "tests/site/page_fixture.h"
#include "tests/support/ruutix_listing.h"

namespace ruutix {
namespace {

// Each row passes five raw parameter texts to ReadListingSettings and compares every text field of
// the result. The cuts come out of the sums: a 300-character template keeps 117 characters before
// "[linkki]%b" or 125 before "%b", 127 in both cases, and a 600-character layout keeps 511.
TEST(SettingsTest, ParameterRules) {
  struct Case {
    const char* count;
    const char* file;
    const char* links;
    std::string row_template;
    std::string layout;
    // expected
    const char* row_count;
    // "k" when the parameter starts with k or K, as "kyll\xe4" does; "x" and an empty text give
    // "e".
    const char* file_output;
    std::string template_out;
    std::string layout_out;
    const char* note;
  };
  const std::string default_layout = "[yle1]%b[yle2]%b[mtv3]%b[nelonen]%b[subtv]";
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
    ListingSettings settings =
        ReadListingSettings(c.count, c.file, c.links, c.row_template.c_str(), c.layout.c_str());
    EXPECT_STREQ(c.row_count, settings.row_count);
    EXPECT_STREQ(c.file_output, settings.file_output);
    EXPECT_EQ(c.template_out, settings.row_template);
    EXPECT_EQ(c.layout_out, settings.layout);
  }
}

TEST(SettingsTest, DecimalValue) {
  EXPECT_EQ(0, LeadingDecimal(""));
  EXPECT_EQ(-2, LeadingDecimal("-2"));
  EXPECT_EQ(12, LeadingDecimal(" \t12ab"));
  // Only one sign is taken, so the second one ends the number before any digit.
  EXPECT_EQ(0, LeadingDecimal("+-1"));
  // Too many digits stop at the largest 32-bit signed value instead of wrapping round.
  EXPECT_EQ(2147483647L, LeadingDecimal("99999999999999999999"));
  // Within the characters looked at only.
  EXPECT_EQ(12, LeadingDecimal("1234", 2));
  EXPECT_EQ(-1, LeadingDecimal("-1x", 6));
}

// The pages a refresh asks for, with every page failing.
std::string PagesAskedFor(test_support::RuutixListing* listing, const char* layout) {
  refresh_test::PageSource source;
  listing->fetcher = refresh_test::FetcherOf(&source);
  // The same listing is used for several passes, and a pass just made would otherwise hold back
  // the next one.
  listing->refresh_gate.MakeDue();
  listing->RefreshIfDue("3", "e", "e", "", layout);
  std::string pages;
  // Stepping by three lists each page once, which holds only while every try fails; a page that
  // succeeded would shift the later entries.
  for (size_t i = 0; i < source.log.size(); i += 3) {  // three tries each
    // Skips the three characters of "pg=" and reads up to the next '&', so "pg=16&" adds "16 ".
    size_t at = source.log[i].find("pg=") + 3;
    pages += source.log[i].substr(at, source.log[i].find('&', at) - at) + " ";
  }
  return pages;
}

TEST(SettingsTest, SelectsSlotsAndPagesFromTheLayout) {
  ListingSettings settings = ReadListingSettings("3", "e", "e", "", "x[bbcworld]y[tv4+]");
  std::string selected;
  for (int p = 1; p <= kLastPosition; ++p)
    if (settings.channels.selected[p]) selected += std::to_string(p) + " ";
  // Two tags select three positions, so one tag can stand for more than one slot.
  EXPECT_EQ("63 79 96 ", selected);  // [tv4] at 71 is not selected
  EXPECT_FALSE(settings.channels.selected[0]);

  // Both PagesAskedFor calls must share this listing: the second expects the pages that the first
  // layout made it need.
  auto listing = test_support::MakeListing("site.test");
  EXPECT_EQ("16 19 23 ", PagesAskedFor(listing.get(), "x[bbcworld]y[tv4+]"));

  // Dropping every channel keeps the pages needed.
  settings = ReadListingSettings("3", "e", "e", "", "no channels");
  for (int p = 1; p <= kLastPosition; ++p) EXPECT_FALSE(settings.channels.selected[p]);
  EXPECT_EQ("16 19 23 ", PagesAskedFor(listing.get(), "no channels"));
}

}  // namespace
}  // namespace ruutix
