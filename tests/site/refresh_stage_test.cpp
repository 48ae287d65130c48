// The refresh stage through its fetch seam: the schedule on a test clock,
// the pages it asks for, the failures that keep records, the record bytes.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "ruutix/site/site_refresh.h"
#include "tests/site/page_fixture.h"
#include "tests/support/ruutix_listing.h"

namespace ruutix {
namespace {

using refresh_test::Block;
using refresh_test::CurrentUrl;
using refresh_test::ListingPage;
using refresh_test::NextUrl;
using refresh_test::PageShape;
using refresh_test::PageSource;
using refresh_test::Programme;
using refresh_test::RawCellPage;

// File times count in steps of 100 nanoseconds: 10,000,000 a second, times 60.
const uint64_t kMinute = 600000000ULL;
// 2 March 2008 12:00 UTC as a file time.
const uint64_t kStart = 128489472000000000ULL;
// The clock's UTC reading is the uint64_t its context points to.
uint64_t TestUtc(void* now) { return *static_cast<uint64_t*>(now); }
// The local time stays put while the tests move the UTC reading, so only the schedule feels the
// moves. Its date is the one the fixture pages show by default, 02.03.2008.
platform::LocalDateTime TestLocal(void*) { return {2008, 3, 2, 14, 0, 0}; }

// Used both as the site in the URLs and as the start of the links in the records.
const char kHost[] = "127.0.0.1:18080";

// Runs a whole listing on a clock and a page source that belong to the fixture. Tests move now_
// and edit source_.pages between calls to Refresh, then look at the request log, the interval and
// the records.
class RefreshStageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    listing_ = test_support::MakeListing(kHost);
    // The clock gets the address of now_, not its value, so adding to now_ is enough to let time
    // pass.
    listing_->clock = {&TestUtc, &TestLocal, &now_};
    listing_->fetcher = refresh_test::FetcherOf(&source_);
  }

  // The day value must be the one written in the current page, because the stage builds the second
  // URL from it. With another value the next-day request would find nothing.
  void ServePair(int page, const std::string& current, const std::string& next,
                 const std::string& day_value = "2008-03-03") {
    source_.pages[CurrentUrl(kHost, page)] = current;
    source_.pages[NextUrl(kHost, page, day_value)] = next;
  }
  // The empty template stands for the default one, and "e" for links leaves them out, so the
  // expected rows end right after the title.
  void Refresh(const char* layout, const char* links = "e") {
    RefreshIfDue("3", "e", links, "", layout);
  }
  void RefreshIfDue(const char* count, const char* file, const char* links,
                    const char* row_template, const char* layout) {
    listing_->RefreshIfDue(count, file, links, row_template, layout);
  }
  int32_t Minutes() const { return listing_->refresh_gate.interval_minutes(); }
  // This is a reference to the live record, which a later refresh rewrites; take a copy to compare
  // before and after.
  const std::string& Record(int position) const { return listing_->records.record[position]; }
  const ListingSettings& Settings() const { return listing_->settings; }

  uint64_t now_ = kStart;
  std::unique_ptr<test_support::RuutixListing> listing_;
  PageSource source_;
};

// A record is the day key, a row that sorts before the programmes, the rows of both days and a row
// that sorts after them. A programme row starts with its time in digits and then holds the shown
// text: "20.30" gives 2030 followed by "20:30 News".
TEST_F(RefreshStageTest, ExampleRecordByteForByte) {
  ServePair(1, ListingPage({{{"20.30", "News", "/o/1"}}, {}, {}, {}, {}}),
            ListingPage({{{"07.15", "Film", "/o/2"}}, {}, {}, {}, {}}));
  Refresh("[yle1]");
  EXPECT_EQ("080302<rEt>-999 -%b<rEt>203020:30 News%b<rEt>071507:15 Film%b<rEt>9999 -%b<rEt>",
            Record(1));
  EXPECT_EQ("", Record(2));  // on the page but not selected
  EXPECT_EQ(360, Minutes());
  std::vector<std::string> expected = {CurrentUrl(kHost, 1), NextUrl(kHost, 1, "2008-03-03")};
  // The order matters as well: the next day's address is known only once the current page has been
  // read.
  EXPECT_EQ(expected, source_.log);

  // Links on: the link prefix and the block's address end each row.
  now_ += 400 * kMinute;
  // 400 minutes are past the 360 of a good refresh, so this call fetches again and takes up the
  // new links setting.
  Refresh("[yle1]", "k");
  EXPECT_EQ("080302<rEt>-999 -%l127.0.0.1:18080%b<rEt>"
            "203020:30 News%l127.0.0.1:18080/o/1%b<rEt>"
            "071507:15 Film%l127.0.0.1:18080/o/2%b<rEt>"
            "9999 -%l127.0.0.1:18080%b<rEt>",
            Record(1));
}

TEST_F(RefreshStageTest, ChannelWithoutProgrammes) {
  // Beside a channel with programmes; a page where no channel has one fails.
  ServePair(1, ListingPage({{{"20.30", "A", ""}}, {}, {}, {}, {}}),
            ListingPage({{}, {}, {}, {}, {}}));
  // [mtv3] is the third column of page 1, which is empty on both days. The record is still
  // written, with its day key and the two outer rows.
  Refresh("[mtv3]");
  EXPECT_EQ(360, Minutes());
  EXPECT_EQ("080302<rEt>-999 -%b<rEt>9999 -%b<rEt>", Record(3));
}

// The steps add up. The good refresh at minute 0 blocks those at 1 and 359, and the one at 360
// fails. The wait is then 15 minutes, so 374 is too early and 375 fetches. Its success restores
// the long wait, so 734 is too early again.
TEST_F(RefreshStageTest, Schedule) {
  const std::string page = RawCellPage({Block({"20.30", "News", ""})});
  ServePair(8, page, RawCellPage({""}));
  struct Step {
    uint64_t minutes_later;  // since the previous step
    bool page_served;
    bool fetches;
    int interval_after;
    const char* note;
  };
  const Step steps[] = {
      {0, true, true, 360, "first call after load refreshes"},
      {1, true, false, 360, "a minute later: no"},
      {358, true, false, 360, "359 minutes after the refresh: no"},
      {1, false, true, 15, "six hours: yes, and the page fails"},
      {14, true, false, 15, "14 minutes after a failure: no"},
      {1, true, true, 360, "15 minutes after a failure: yes"},
      {359, true, false, 360, "back to six hours"},
  };
  size_t requests = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.note);
    now_ += s.minutes_later * kMinute;
    // With the current-day page gone each try fails, which ends the refresh as a failure.
    if (!s.page_served) source_.pages.erase(CurrentUrl(kHost, 8));
    else source_.pages[CurrentUrl(kHost, 8)] = page;
    Refresh("[canal+hd]");
    // Only growth is checked, not a number, because a failed page is asked for three times and a
    // good pair takes two requests.
    EXPECT_EQ(s.fetches, source_.log.size() > requests);
    requests = source_.log.size();
    EXPECT_EQ(s.interval_after, Minutes());
  }
}

// A refresh time that lies ahead of the clock must count as due. Otherwise a clock once set 400
// days ahead would stop the refreshes until that day came round again.
TEST_F(RefreshStageTest, ClockSetBackRefreshesAtOnce) {
  ServePair(8, RawCellPage({""}), RawCellPage({""}));
  now_ += 400 * 24 * 60 * kMinute;  // a clock a year ahead
  Refresh("[canal+hd]");
  size_t requests = source_.log.size();
  now_ -= 400 * 24 * 60 * kMinute;  // and put right
  Refresh("[canal+hd]");
  EXPECT_GT(source_.log.size(), requests);
  requests = source_.log.size();
  // A minute is shorter than both the 15 and the 360 minute wait, so a request here would mean
  // that the refresh time had not been moved back with the clock.
  now_ += kMinute;
  Refresh("[canal+hd]");
  EXPECT_EQ(requests, source_.log.size()) << "then six hours again";
}

TEST_F(RefreshStageTest, SettingsChangeOnlyAtARefresh) {
  ServePair(1, RawCellPage({""}), RawCellPage({""}));
  ServePair(2, RawCellPage({""}), RawCellPage({""}));
  Refresh("[yle1]");
  now_ += 10 * kMinute;
  // Ten minutes after the refresh nothing is due, so all five new parameters are ignored together.
  // Taking some of them early would leave settings that do not match the records fetched for the
  // old ones.
  RefreshIfDue("9", "k", "k", "x", "[jim]");
  EXPECT_STREQ("[yle1]", Settings().layout);
  EXPECT_STREQ("3", Settings().row_count);
  EXPECT_TRUE(Settings().channels.selected[1]);
  now_ += 360 * kMinute;
  // Emptied so that the comparison below sees the requests of this refresh alone.
  source_.log.clear();
  RefreshIfDue("9", "k", "k", "x", "[jim]");
  EXPECT_STREQ("[jim]", Settings().layout);
  EXPECT_FALSE(Settings().channels.selected[1]);
  EXPECT_TRUE(Settings().channels.selected[8]);
  // Page 1 stays needed although no channel of it is chosen any more.
  std::vector<std::string> expected = {CurrentUrl(kHost, 1), NextUrl(kHost, 1, "2008-03-03"),
                                       CurrentUrl(kHost, 2), NextUrl(kHost, 2, "2008-03-03")};
  EXPECT_EQ(expected, source_.log);
}

// A refresh with no page to ask for ends as a success, so it also clears the short wait left by
// the failure. The layout has text on purpose: an empty one would bring in the default channels
// and their pages.
TEST_F(RefreshStageTest, NoChannelNoFetch) {
  listing_->refresh_gate.End(false);  // a page failed last time
  Refresh("nothing here");
  EXPECT_TRUE(source_.log.empty());
  EXPECT_EQ(360, Minutes());
}

// Every case starts from a good refresh and then serves its own pair. After a failure the old
// record must be there unchanged and the wait must be 15 minutes; otherwise the record is built
// anew from the pair.
TEST_F(RefreshStageTest, FailuresKeepTheRecords) {
  const std::string good = ListingPage({{{"20.30", "News", "/o/1"}}});
  const std::string good_next = ListingPage({{{"07.15", "Film", "/o/2"}}});
  PageShape empty_dy;
  empty_dy.day_value = "";
  PageShape no_current;
  no_current.current_item = false;
  PageShape long_dy;
  long_dy.day_value = std::string(256, '9');  // cut, it would name another day
  PageShape blank_dy;
  blank_dy.day_value = "2008 03 03";
  PageShape crlf_dy;
  crlf_dy.day_value = "2008\r\nX-A: b";
  PageShape one_row;
  one_row.table_rows = 1;
  // The cells of a good page with the programme made unreadable.
  auto spoilt = [](std::string page, const std::string& from, const std::string& to) {
    page.replace(page.find(from), from.size(), to);
    return page;
  };
  // A page whose end was lost after its first cell opening.
  auto cut = [](const std::string& page) { return page.substr(0, page.find("</td>")); };
  // The close in capitals, and a close before the cells only.
  std::string capital_close = spoilt(good, "</html>", "</HTML>");
  // The real end is taken away and a close put in after the list of days, so that a search of the
  // whole page would find it although the cells are cut off.
  std::string early_close = spoilt(spoilt(good, "</body></html>", ""), "</ul>", "</ul></html>");
  struct Case {
    std::string current;  // "-" for: no answer at all
    std::string next;
    bool fails;
    // The number shows where the refresh stopped. 1 is a current page refused before the next was
    // asked for, 2 is one request for each day, 3 is three tries for the current page, and 4 is
    // one good request and three tries for the next day.
    size_t requests;
    const char* note;
    bool to_close = false;  // both pages ended by the close alone
  };
  // The next-day page cut before its first cell.
  const std::string before_cells = good_next.substr(0, good_next.find("<td"));
  // A page is asked for again when no answer came or when it was cut short. One that arrived whole
  // but cannot be used fails at once, as a further try would bring the same text. A next day
  // without programmes is accepted, while a current day without them is not.
  const Case cases[] = {
      {"-", good_next, true, 3, "current-day page: three tries, no answer"},
      {good, "-", true, 4, "next-day page: three tries, no answer"},
      {"Network error", good_next, true, 1, "a page whose text is \"Network error\""},
      {ListingPage({{{"20.30", "News", "/o/1"}}}, empty_dy), good_next, true, 1,
       "empty next-day value"},
      {ListingPage({{{"20.30", "News", "/o/1"}}}, no_current), good_next, true, 1,
       "no current day item"},
      {ListingPage({{{"20.30", "News", "/o/1"}}}, long_dy), good_next, true, 1,
       "next-day value longer than 255 characters"},
      {ListingPage({{{"20.30", "News", "/o/1"}}}, blank_dy), good_next, true, 1,
       "next-day value with a blank"},
      {ListingPage({{{"20.30", "News", "/o/1"}}}, crlf_dy), good_next, true, 1,
       "next-day value with CR LF"},
      {spoilt(good, "class=\"program", "class=\"broadcast"), good_next, true, 2,
       "cells whose blocks have another class"},
      {spoilt(ListingPage({{{"20.30", "News", "/o/1"}}}, one_row), "</table>", ""), good_next,
       true, 2, "the table never closed after the programme's cell"},
      {spoilt(good, "class=\"time\">", "class=\"tim\">"), good_next, true, 2,
       "a block without its time"},
      {"<li class=\"current\"><a href=\"?dy=2008-03-03\">x</a>no cells", good_next, true, 2,
       "current-day page without cells"},
      {good, "<html>no cells</html>", false, 2, "next-day page without cells is no failure"},
      {cut(good), good_next, true, 3, "current-day page cut short: three tries"},
      {good, cut(good_next), true, 4, "next-day page cut short: three tries"},
      {early_close, good_next, true, 3, "no close after the last cell: cut short"},
      {capital_close, spoilt(spoilt(good, "class=\"program", "class=\"broadcast"), "</html>",
                             "</hTmL>"),
       false, 2, "the close in capitals, both days"},
      {"", good_next, true, 1, "an empty current-day page: no further tries"},
      {good, "", false, 2, "an empty next-day page is no failure"},
      {"<li class=\"current\"><a href=\"?dy=2008-03-03\">x</a>", good_next, true, 2,
       "current-day page without cells or close: no further tries"},
      {good, "<html>no cells", false, 2, "next-day page without cells or close"},
      // No Content-Length: a page without its "</html>" is cut, whatever it holds.
      {good, before_cells, true, 4, "next-day page cut before its cells", true},
      {good, "", true, 4, "next-day page empty", true},
      {good, "<html>no cells</html>", false, 2, "whole next-day page without cells", true},
      {capital_close, "<html>no cells</HTML>", false, 2, "the close in capitals", true},
      {"<li class=\"current\"><a href=\"?dy=2008-03-03\">x</a>", good_next, true, 3,
       "current-day page cut before its cells", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    source_.pages.clear();
    ServePair(8, good, good_next);
    // Longer than either wait, so the refresh is due whether the case before failed or not.
    now_ += 400 * kMinute;
    Refresh("[canal+hd]");
    ASSERT_EQ(360, Minutes());
    // A copy, since the refresh below may rewrite the record it is compared with.
    const std::string before = Record(33);
    // Were the record empty here, the check that a failure keeps it would pass without showing
    // anything.
    ASSERT_NE(std::string::npos, before.find("News"));

    source_.pages.clear();
    std::string day_value = "2008-03-03";
    // A page given as "-" is left out of the map, so every try for it fails. An empty string is
    // served as a page of no length, which is a different case.
    if (c.current != "-") source_.pages[CurrentUrl(kHost, 8)] = c.current;
    if (c.next != "-") source_.pages[NextUrl(kHost, 8, day_value)] = c.next;
    source_.log.clear();
    // Set for the second refresh only; the good pair at the start of a pass is served as a page of
    // known length.
    source_.to_close = c.to_close;
    now_ += 400 * kMinute;
    Refresh("[canal+hd]");
    source_.to_close = false;
    EXPECT_EQ(c.requests, source_.log.size());
    if (c.fails) {
      EXPECT_EQ(15, Minutes());
      EXPECT_EQ(before, Record(33));
    } else {
      EXPECT_EQ(360, Minutes());
      // News comes from the current page. Film is gone because the next-day pages of these cases
      // hold no readable programme, which shows that the record was built anew and not kept.
      EXPECT_EQ("080302<rEt>-999 -%b<rEt>203020:30 News%b<rEt>9999 -%b<rEt>", Record(33));
    }
  }
}

// The failure on page 1 leaves its record empty, as nothing was read for it before, while page 2
// is still fetched and stored. One failed page is enough to shorten the wait for the whole
// refresh.
TEST_F(RefreshStageTest, OneFailedPageDoesNotStopTheOthers) {
  ServePair(1, ListingPage({{{"20.30", "A", ""}}, {}, {}, {}, {}}), RawCellPage({}));
  ServePair(2, ListingPage({{{"21.30", "B", ""}}, {}, {}, {}, {}}), RawCellPage({}));
  source_.pages.erase(CurrentUrl(kHost, 1));
  Refresh("[yle1][yleteema]");
  EXPECT_EQ(15, Minutes());
  EXPECT_EQ("", Record(1));
  EXPECT_EQ("080302<rEt>-999 -%b<rEt>213021:30 B%b<rEt>9999 -%b<rEt>", Record(6));
}

TEST_F(RefreshStageTest, PageLongerThanItsBufferFails) {
  // Cut, a page would end early and its last programme would seem to run on.
  std::string page = ListingPage({{{"20.30", "News", ""}}});
  std::string big = page;
  // The blanks go in before the table, so the programmes are untouched and the size alone decides
  // the result.
  big.insert(big.find("<table"), std::string(kPageBufferBytes - page.size(), ' '));
  // The page is exactly as long as the buffer and must be refused, while one character less is
  // taken below. The stage therefore offers the fetcher one byte less than the buffer holds, which
  // leaves room for the terminating zero.
  ASSERT_EQ(kPageBufferBytes, big.size());
  ServePair(8, big, page);
  Refresh("[canal+hd]");
  EXPECT_EQ(15, Minutes());
  EXPECT_EQ(1u, source_.log.size()) << "no further tries: the same page would not fit again";
  EXPECT_EQ("", Record(33));
  // One character less fits, and is taken whole.
  big.erase(big.find("<table") - 1, 1);
  ServePair(8, big, page);
  // The failure above left a wait of 15 minutes, which 400 minutes clear easily.
  now_ += 400 * kMinute;
  Refresh("[canal+hd]");
  EXPECT_EQ(360, Minutes());
  EXPECT_NE(std::string::npos, Record(33).find("News"));
}

TEST_F(RefreshStageTest, ZeroByteInAPageIsABlank) {
  // A zero byte would end the page text there: every channel would lose
  // its programmes. As a blank, the page reads whole.
  std::string page = ListingPage({{{"20.30", "News", ""}, {"21.00", "Late", ""}}});
  // The length is given because a literal holding only a zero would be read as an empty string and
  // insert nothing.
  page.insert(page.find("<table"), std::string(1, '\0'));
  ServePair(8, page, RawCellPage({}));
  Refresh("[canal+hd]");
  EXPECT_EQ(360, Minutes());
  EXPECT_EQ("080302<rEt>-999 -%b<rEt>203020:30 News%b<rEt>210021:00 Late%b<rEt>9999 -%b<rEt>",
            Record(33));
}

// One tag stands for position 63, the first column of page 16, and for position 96, the second
// column of page 23. The programmes differ, so a record copied from one position to the other
// would show.
TEST_F(RefreshStageTest, DoubledTagFillsBothSlots) {
  ServePair(16, ListingPage({{{"10.00", "World news", ""}}, {}, {}, {}, {}}), RawCellPage({}));
  ServePair(23, ListingPage({{}, {{"11.00", "Other world", ""}}, {}}), RawCellPage({}));
  Refresh("[bbcworld]");
  EXPECT_EQ("080302<rEt>-999 -%b<rEt>100010:00 World news%b<rEt>9999 -%b<rEt>",
            Record(63));
  EXPECT_EQ("080302<rEt>-999 -%b<rEt>110011:00 Other world%b<rEt>9999 -%b<rEt>",
            Record(96));
}

}  // namespace
}  // namespace ruutix
