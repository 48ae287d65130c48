// RunMeInBackground's two stages together, on listing pages that hold
// what a page should not: marks of the row template in titles, times that
// are not digits, a next-day value past its capacity, rows past theirs.
// The pages come through the refresh stage's fetch seam; the clock is a
// test clock.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include <memory>

#include "platform/clock.h"
#include "ruutix/site/scrape.h"
#include "tests/site/page_fixture.h"
#include "tests/support/ruutix_listing.h"

namespace ruutix {
namespace {

using refresh_test::Block;
using refresh_test::ListingPage;
using refresh_test::PageShape;
using refresh_test::PageSource;
using refresh_test::Programme;

const char kHost[] = "site.test";
const int kCanalHd = 33;  // the only channel of page 8
const char kNoListing[] = "VIRHE: Ohjelmatietoja ei kyetty hakemaan";

// 2 March 2008 12:00 UTC as a file time.
uint64_t TestUtc(void*) { return 128489472000000000ULL; }
// 2 March 2008, 21:00: the page's day.
platform::LocalDateTime TestLocal(void*) { return {2008, 3, 2, 21, 0, 0}; }

class ListingBadInputTest : public ::testing::Test {
 protected:
  void SetUp() override { Reload(); }

  // A fresh instance, as after a load.
  void Reload() {
    listing_ = test_support::MakeListing(kHost);
    listing_->clock = {&TestUtc, &TestLocal, nullptr};
    listing_->fetcher = refresh_test::FetcherOf(&source_);
  }
  const ChannelRecords& Records() const { return listing_->records; }

  // The first call after load with page 8 (a single channel) from `page`.
  std::string ShowPage(const std::string& page, const char* count, const char* links,
                       const char* row_template, const PageShape& shape = PageShape()) {
    source_.pages[refresh_test::CurrentUrl(kHost, 8)] = page;
    source_.pages[refresh_test::NextUrl(kHost, 8, shape.day_value)] = ListingPage({{}});
    return listing_->Run(count, "e", links, row_template, "[canal+hd]");
  }

  std::unique_ptr<test_support::RuutixListing> listing_;
  PageSource source_;
};

TEST_F(ListingBadInputTest, TitlesHoldingTheTemplatesMarks) {
  struct Case {
    std::string title;
    std::string shown;
    const char* note;
  };
  const Case cases[] = {
      {"A [ohjelma] B", "20:30 A [ohjelma] B%lsite.test/o%b",
       "a title is put in once: its own [ohjelma] stays"},
      {"A [linkki] B", "20:30 A %lsite.test/o B%lsite.test/o%b",
       "[linkki] in a title is filled like the template's own"},
      {"A [aika] B", "20:30 A [aika] B%lsite.test/o%b", "[aika] is filled before the title"},
      {"A%bB", "20:30 A%bB%lsite.test/o%b", "a line break mark in a title reaches the host"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    Reload();
    std::string page = ListingPage({{{"20.30", c.title, "/o"}}});
    EXPECT_EQ(c.shown, ShowPage(page, "1", "k", ""));
  }
}

TEST_F(ListingBadInputTest, TimesThatAreNotDigits) {
  // The row time is read back as a number: "ab.cd" reads as 0, so at 21:00
  // it counts as begun, and the 20:30 row after it is on air.
  std::string page = ListingPage({{{"ab.cd", "Odd", ""}, {"20.30", "News", ""}, {"22.00", "Film", ""}}});
  EXPECT_EQ("20:30 News%b22:00 Film%b", ShowPage(page, "2", "e", ""));
  EXPECT_EQ(2030, Records().start_time[kCanalHd].load());
  EXPECT_EQ(2200, Records().end_time[kCanalHd].load());

  // Times of other lengths still make four-character row times, so the
  // row's text is whole: "20830" is cut to 2083, "2.3.4" read as 234.
  Reload();
  page = ListingPage({{{"2.3.4", "Early", ""}, {"20830", "Odd", ""}}});
  EXPECT_EQ("20830 Odd%b -%b", ShowPage(page, "2", "e", ""));
  EXPECT_EQ(2083, Records().start_time[kCanalHd].load());
  EXPECT_EQ("080302<rEt>-999 -%b<rEt>234 2:3:4 Early%b<rEt>208320830 Odd%b<rEt>9999 -%b<rEt>",
            Records().record[kCanalHd]);

  Reload();
  // Later than every time: "99.99" is on air and ends the day's run.
  page = ListingPage({{{"20.30", "News", ""}, {"99.99", "Late", ""}}});
  EXPECT_EQ("20:30 News%b99:99 Late%b", ShowPage(page, "2", "e", ""));
}

TEST_F(ListingBadInputTest, NextDayValuePastItsCapacity) {
  // Cut to 255 characters it no longer makes a page address that fits: the
  // page fails, and with no record held the user sees the error text.
  PageShape shape;
  shape.day_value = std::string(300, '7');
  std::string page = ListingPage({{{"20.30", "News", ""}}}, shape);
  EXPECT_EQ(kNoListing, ShowPage(page, "3", "e", "", shape));
  EXPECT_EQ(15, listing_->refresh_gate.interval_minutes());
  EXPECT_EQ(1u, source_.log.size()) << "the next-day page is not asked for";
}

TEST_F(ListingBadInputTest, ARowPastItsCapacityStillEndsInALineBreak) {
  // Fourteen titles of 300 characters make a row far past 1,023.
  std::string row_template;
  for (int i = 0; i < 14; ++i) row_template += "[ohjelma]";
  std::string page =
      ListingPage({{{"20.30", std::string(300, 'a'), ""}, {"22.00", std::string(300, 'b'), ""}}});
  std::string shown = ShowPage(page, "2", "e", row_template.c_str());
  ASSERT_EQ(2 * (kRowTextBytes - 1), shown.size());
  EXPECT_EQ("%b", shown.substr(kRowTextBytes - 3, 2));
  EXPECT_EQ(std::string(kRowTextBytes - 3, 'b') + "%b", shown.substr(kRowTextBytes - 1));
}

}  // namespace
}  // namespace ruutix
