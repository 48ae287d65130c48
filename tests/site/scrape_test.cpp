// The scrape of a page pair on small pages: programme blocks, titles,
// links, columns across table rows, the day key and the capacities.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include <memory>

#include "platform/clock.h"
#include "ruutix/listing/channel_records.h"
#include "ruutix/listing/listing_settings.h"
#include "ruutix/site/page_marks.h"
#include "ruutix/site/scrape.h"
#include "ruutix/site/site_refresh.h"
#include "ruutix/text/replace_all.h"
#include "tests/site/page_fixture.h"

namespace ruutix {
namespace {

using refresh_test::Block;
using refresh_test::ListingPage;
using refresh_test::PageShape;
using refresh_test::Programme;
using refresh_test::RawCellPage;

const int kCanalHd = 33;  // the only channel of page 8
// With links on, the settings add [linkki]%b to this, so an expected row is the time, the title,
// the link and %b.
const char kLinkRow[] = "[aika] [ohjelma]";

// A date far from the 2008 of the fixture pages, so a key of 310709 can only come from this clock.
platform::LocalDateTime FixedLocal(void*) { return {2031, 7, 9, 12, 0, 0}; }
// Only the local reading is used.
platform::Clock FixedClock() {
  // The UTC reader merely fills its field. The context is null because FixedLocal does not look at
  // it.
  return {platform::SystemClock().utc_now, &FixedLocal, nullptr};
}

// Drives the scraper without the refresh stage: pages are marked and scraped directly, and the
// records are read afterwards. The scraper and the records live for the whole test, so a second
// scrape writes over what the first one left.
class ScrapeTest : public ::testing::Test {
 protected:
  // Scrapes the pair for `layout`, links on; returns the slot's record.
  std::string Scrape(int page_index, const std::string& current, const std::string& next,
                     const char* layout, int position, const char* links = "k") {
    ListingSettings settings = ReadListingSettings("3", "e", links, kLinkRow, layout);
    // MarkCells needs text it can write to, so the pages are copied. The copies are members and so
    // last as long as the marked pages made from them.
    current_ = current;
    next_ = next;
    MarkCells(&current_[0], &current_page_);
    MarkCells(&next_[0], &next_page_);
    // The page index counts from 0, so 7 means page 8. The clock matters only for a page that
    // shows no usable date.
    scraper_->ScrapePagePair(page_index, current_page_, next_page_, settings, FixedClock(),
                             records_.get());
    // Only one record is returned; tests that select several channels read the others from
    // records_.
    return records_->record[position];
  }

  std::unique_ptr<PageScraper> scraper_ = std::make_unique<PageScraper>("site.test");
  std::unique_ptr<ChannelRecords> records_ = std::make_unique<ChannelRecords>();
  std::string current_, next_;
  MarkedPage current_page_, next_page_;
};

const char kHead[] = "080302<rEt>-999 -%lsite.test%b<rEt>";
const char kTail[] = "9999 -%lsite.test%b<rEt>";

// A block that cannot be read ends its column instead of being skipped. The cases that put a good
// film block after a bad one therefore expect no rows at all.
TEST_F(ScrapeTest, ProgrammeBlocks) {
  struct Case {
    std::string cell;
    std::string rows;
    const char* note;
  };
  const Programme news{"20.30", "News", "/ohjelma/1"};
  const std::string film = Block({"22.05", "Film", "/ohjelma/2"});
  // The time appears twice, as digits and as shown: "22.05" gives 2205 and then "22:05".
  const std::string film_row = "220522:05 Film%lsite.test/ohjelma/2%b<rEt>";
  // Five characters are taken as the time whatever they are. For "7.5" that includes the first two
  // of the tag that follows; the dot is then dropped for the digits and turned into a colon for
  // the shown time.
  const Case cases[] = {
      {Block(news) + film, "203020:30 News%lsite.test/ohjelma/1%b<rEt>" + film_row, "two blocks"},
      {Block({"20.30", " News \n", "/a"}), "203020:30 News%lsite.test/a%b<rEt>", "space and LF"},
      {Block({"20.30", "  News  ", "/a"}), "203020:30 News%lsite.test/a%b<rEt>", "spaces"},
      {Block({"20.30", "News  \n", "/a"}), "203020:30 News %lsite.test/a%b<rEt>",
       "one space kept before LF"},
      {Block({"20.30", "Tom &amp; Jerry", "/a"}), "203020:30 Tom &amp; Jerry%lsite.test/a%b<rEt>",
       "entity kept"},
      {Block({"06.00", "Aamu", ""}) + film, "060006:00 Aamu%lsite.test%b<rEt>" + film_row,
       "no <a href: bare link prefix"},
      {Block({"20.30", "News", "/a"}).substr(0, Block({"20.30", "News", "/a"}).find("</div>")),
       "", "no </div>"},
      {"<div class=\"program\"><span class=\"title\">News</span></div>" + film, "",
       "no time ends the column"},
      {"<div class=\"program\"><span class=\"time\">20.30</span></div>" + film, "",
       "no title before the block end"},
      {"<div class=\"program\"><span class=\"time\">20.30</span>"
       "<span class=\"title\">News</div>" + film, "", "title without < before the block end"},
      {"<div class=\"program\"><span class=\"time\">20.30</span>"
       "<span class=\"title\"></span></div>" + film, "", "empty title ends the column"},
      {"<div class=\"program\"><span class=\"time\">20.30</span><span class=\"title\">A</span>"
       "<a href=\"/x\">A</a></div>" + film, "", "title searched from after the link"},
      {"<div class=\"program\"><span class=\"time\">20.30</span><a href=\"\">"
       "<span class=\"title\">A</span></a></div>", "203020:30 A%lsite.test%b<rEt>",
       "empty address"},
      {Block({"7.5", "Odd", "/a"}), "75</7:5</ Odd%lsite.test/a%b<rEt>",
       "time taken as five characters"},
      {"", "", "empty cell"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    std::string record = Scrape(7, RawCellPage({c.cell}), RawCellPage({}), "[canal+hd]", kCanalHd);
    // The whole record is compared, so a stray row or a missing outer row fails the case too.
    EXPECT_EQ(kHead + c.rows + kTail, record);
  }
}

// The cells of one channel are spread over the rows of the table and have to be joined by their
// place in the row. Today's programmes come first and tomorrow's are added behind them.
TEST_F(ScrapeTest, ColumnsAcrossTableRows) {
  // Three channels, programmes spread over three table rows; page 4 holds
  // [mtv3ava] [mtv3sarja] [mtv3scifi] at positions 15 to 17.
  std::vector<std::vector<Programme>> columns(3);
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 6; ++i) {
      // The column goes into the time, title and link, so a programme put under the wrong channel
      // shows at once: column 1, item 2 is "12.15", "P12" and "/p12".
      std::string time = std::to_string(i + 10) + "." + std::to_string(c) + "5";
      columns[c].push_back({time, "P" + std::to_string(c) + std::to_string(i), "/p" + std::to_string(c * 10 + i)});
    }
  PageShape shape;
  // Six programmes over three rows put two in each cell.
  shape.table_rows = 3;
  std::vector<std::vector<Programme>> tomorrow = {{{"00.10", "Y", "/y"}}, {}, {}};
  std::string current = ListingPage(columns, shape);
  std::string next = ListingPage(tomorrow, shape);
  // The returned record is not used, as the loop below checks all three positions.
  Scrape(3, current, next, "[mtv3ava][mtv3scifi]", 15);
  for (int c = 0; c < 3; ++c) {
    SCOPED_TRACE(c);
    std::string expected = kHead;
    // [mtv3sarja] is left out of the layout but has programmes on the page, so its record stays
    // empty only if the selection is respected.
    if (c != 1) {
      for (const Programme& p : columns[c]) {
        // Cuts around the dot of a time such as "12.05": the digits become 1205 and the shown form
        // "12:05".
        std::string shown = p.time.substr(0, 2) + ":" + p.time.substr(3);
        expected += p.time.substr(0, 2) + p.time.substr(3) + shown + " " + p.title +
                    "%lsite.test" + p.href + "%b<rEt>";
      }
      if (c == 0) expected += "001000:10 Y%lsite.test/y%b<rEt>";
      expected += kTail;
    } else {
      expected = "";  // not selected: emptied
    }
    EXPECT_EQ(expected, records_->record[15 + c]);
  }
}

// A selected channel whose cells are missing still gets a record with the day key and the outer
// rows, unlike a channel that is not selected.
TEST_F(ScrapeTest, MissingColumnGivesSentinelsOnly) {
  // Page 1 has five channels; a page with two cells leaves columns 3 to 5 empty.
  std::string page = RawCellPage({Block({"20.30", "A", "/a"}), Block({"21.30", "B", "/b"})});
  std::string record = Scrape(0, page, page, "[mtv3]", 3);
  EXPECT_EQ(std::string(kHead) + kTail, record);
}

TEST_F(ScrapeTest, DayKey) {
  // The key is year, month and day with two digits each, so 02.03.2008 gives 080302. The date must
  // exist in the calendar: 29.02.2008 does, but 2100 is no leap year, being divisible by 100 and
  // not by 400. The last case has the right length with its dots in the wrong places.
  struct Case {
    std::string date;
    const char* key;
  } cases[] = {{"02.03.2008", "080302"},
               {"31.12.1999", "991231"},
               {"29.02.2008", "080229"},
               {"", "310709"},
               // Not a day: the local date, as without the mark.
               {"31.02.2008", "310709"},
               {"29.02.2100", "310709"},
               {"00.03.2008", "310709"},
               {"02.13.2008", "310709"},
               {"ab.cd.efgh", "310709"},
               {"02-03-2008", "310709"},
               {"2.3.2008xx", "310709"}};
  for (const Case& c : cases) {
    PageShape shape;
    shape.date = c.date;
    char key[8];
    // The temporary page lives until the end of this statement, which is long enough because the
    // key is copied into the local array.
    DayKey(RawCellPage({""}, shape).c_str(), FixedClock(), key);
    EXPECT_STREQ(c.key, key) << c.date;
  }
  char key[8];
  // The ten characters of a date would have to begin before the start of the text, so looking back
  // for them must be refused.
  DayKey("x>Piilota menneet<", FixedClock(), key);  // too close to the start for a date
  EXPECT_STREQ("310709", key);
}

// Checks MarkCells against a plain reference: four replacements run one after the other on the
// same text. Text, length and marker positions must all agree.
TEST_F(ScrapeTest, MarkCellsEqualsTheFourReplacePasses) {
  // Besides whole openings there are broken pieces that can join into one, such as the start of a
  // cell followed by a closing quote. The marker itself is here too, since one already in the page
  // counts as a marker.
  const char* const pieces[] = {"<td class=\"first\">", "<td class=\"firstlast\">",
                                "<td class=\"\">",      "<td class=\"last\">",
                                "<td class=\"other\">", "<aloitussolu>",
                                "<td class=\"",         "x",
                                "<td",                  "\">"};
  // A fixed seed gives the same 3000 texts on every run, so a failure can be repeated.
  unsigned seed = 1;
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (int i = 0; i < 12; ++i) {
      seed = seed * 1103515245u + 12345u;
      // The higher bits are used because the low bits of such a generator repeat after a few
      // steps.
      text += pieces[(seed >> 16) % 10];
    }
    std::string expected = text;
    // The added bytes are zeros and end the text for ReplaceAll. The text itself cannot grow: the
    // marker has 13 characters, as many as the shortest opening, the one with an empty class.
    expected.resize(expected.size() + 64);
    std::string scratch(expected.size(), '\0');
    for (const char* opening : {"<td class=\"first\">", "<td class=\"firstlast\">",
                                "<td class=\"\">", "<td class=\"last\">"})
      ReplaceAll(&expected[0], expected.size(), opening, "<aloitussolu>", &scratch[0],
                 scratch.size());
    // Drops the zeros behind the text, or the comparison would count them as part of it.
    expected.resize(strlen(expected.c_str()));
    MarkedPage page;
    MarkCells(&text[0], &page);
    ASSERT_EQ(expected, std::string(page.text)) << text;
    ASSERT_EQ(expected.size(), page.length);
    std::vector<size_t> markers;
    for (size_t at = expected.find("<aloitussolu>"); at != std::string::npos;
         at = expected.find("<aloitussolu>", at + 1))
      markers.push_back(at);
    ASSERT_EQ(markers, page.markers) << text;
  }
}

TEST_F(ScrapeTest, DayValue) {
  char value[kDayValueBytes];
  PageShape shape;
  EXPECT_TRUE(FindDayValue(RawCellPage({}, shape).c_str(), value, sizeof value));
  EXPECT_STREQ("2008-03-03", value);
  shape.day_value = "";
  EXPECT_FALSE(FindDayValue(RawCellPage({}, shape).c_str(), value, sizeof value));
  shape.current_item = false;
  EXPECT_FALSE(FindDayValue(RawCellPage({}, shape).c_str(), value, sizeof value));
  // Here the item is there but holds no link, and in the next check the value runs to the end of
  // the text without a closing quote. Both must fail without reading past the end.
  EXPECT_FALSE(FindDayValue("<li class=\"current\">", value, sizeof value));
  EXPECT_FALSE(FindDayValue("<li class=\"current\"><a href=?dy=2008", value, sizeof value));
  // Brings back the current item that was switched off above; without it the checks that follow
  // would fail for the wrong reason.
  shape = PageShape();
  shape.day_value = std::string(255, '7');  // the longest that fits
  EXPECT_TRUE(FindDayValue(RawCellPage({}, shape).c_str(), value, sizeof value));
  // 255 characters and the terminating zero fill the space, so the 256 tried next are refused, not
  // shortened.
  EXPECT_EQ(std::string(255, '7'), value);
  shape.day_value = std::string(256, '7');  // cut, it would name another day
  EXPECT_FALSE(FindDayValue(RawCellPage({}, shape).c_str(), value, sizeof value));
  // Every byte of the value goes into the request line as it is.
  shape.day_value = "aZ09-._~%+:,";
  EXPECT_TRUE(FindDayValue(RawCellPage({}, shape).c_str(), value, sizeof value));
  EXPECT_STREQ("aZ09-._~%+:,", value);
  // A blank or a line break would end the address or start another header line, and an ampersand
  // or a hash would change what the query means.
  for (const char* bad : {"2008 03 03", "2008\r\nX-A: b", "2008\n", "2008\t", "a/b", "a?b",
                          "a&b", "a#b", "a<b", "\xe4"}) {
    shape.day_value = bad;
    EXPECT_FALSE(FindDayValue(RawCellPage({}, shape).c_str(), value, sizeof value)) << bad;
  }
}

TEST_F(ScrapeTest, LongTitleAndLongColumnAreCut) {
  // A title beyond its 511 characters is cut there.
  std::string title(2000, 'T');
  std::string record =
      Scrape(7, RawCellPage({Block({"20.30", title, ""})}), RawCellPage({}), "[canal+hd]",
             kCanalHd, "e");
  // The title is cut but the row is still finished with its %b and separator, and the closing row
  // follows.
  EXPECT_EQ("080302<rEt>-999 -%b<rEt>" + std::string("2030") + "20:30 " + std::string(511, 'T') +
                "%b<rEt>9999 -%b<rEt>",
            record);

  // A column longer than the cell text holds: it is cut, the record stays
  // well formed and ends with the after-sentinel.
  std::string cells;
  int blocks = 0;
  // The cell is made 20000 characters longer than the cell text can hold, so part of the column
  // must be lost.
  while (cells.size() < kCellTextBytes + 20000) {
    cells += Block({"20.30", "Ohjelma " + std::to_string(blocks++), "/o"});
  }
  std::string big = RawCellPage({cells});
  record = Scrape(7, big, RawCellPage({}), "[canal+hd]", kCanalHd);
  ASSERT_EQ(0u, record.find("080302<rEt>-999 "));
  // The last closing row has to end exactly at the end of the record, so nothing may follow it.
  EXPECT_EQ(record.size() - strlen(kTail), record.rfind(kTail));
  size_t rows = 0;
  // Counts the rows by the digits at their start. The shown "20:30" does not match, so a row is
  // counted once.
  for (size_t at = record.find("<rEt>2030"); at != std::string::npos;
       at = record.find("<rEt>2030", at + 1))
    ++rows;
  // More than 100 rows show that a long column is shortened and not thrown away; fewer than were
  // written show that the limit was really reached.
  EXPECT_GT(rows, 100u);
  EXPECT_LT(rows, static_cast<size_t>(blocks));
}

}  // namespace
}  // namespace ruutix
