// The guide reader's parts (times, text, map) and whole refreshes from
// guide files of our own, good and bad, through the plug-in's state type.
#include <stdio.h>
#include <string.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "civil/civil_date.h"
#include "gtest/gtest.h"
#include "platform/xml_events.h"
#include "tests/support/memory_source.h"
#include "tests/support/ruutix_listing.h"
#include "ruutix/xmltv/guide_bytes.h"
#include "ruutix/xmltv/guide_reader.h"
#include "ruutix/xmltv/guide_settings.h"
#include "ruutix/xmltv/channel_map.h"
#include "ruutix/xmltv/guide_text.h"
#include "ruutix/xmltv/guide_time.h"

namespace {

// Almost all the good forms name one instant, 17:00 UTC on 24 October 2026, so a wrong offset
// shows at once: 20:00 at +0300, 18:00 BST (+1) and 19:00 CEST (+2) must all give 1792861200. A
// bare year stands for its first second, 1 January 00:00 UTC.
TEST(GuideTime, FormsOfTheFormat) {
  struct Case {
    const char* text;
    bool ok;
    int64_t utc;
  } cases[] = {
      {"20261024200000 +0300", true, 1792861200},
      {"20261024170000", true, 1792861200},       // no zone: UTC
      {"202610241700", true, 1792861200},         // no seconds
      {"20261024180000 BST", true, 1792861200},
      {"20261024190000 cest", true, 1792861200},  // names in any case
      {"20261024200000 EEST", true, 1792861200},
      {"  20261024170000   UTC ", true, 1792861200},
      {"2026", true, 1767225600},
      {"20261024200000+0300", false, 0},  // the zone needs its blank
      {"2026102420000", false, 0},        // odd length
      {"20260230120000", false, 0},       // no such date
      {"20261024250000", false, 0},
      {"20261024200000 +1500", false, 0},
      {"20261024200000 XYZ", false, 0},
      {"20261024200000 +0300 x", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    int64_t utc = 0;
    EXPECT_EQ(c.ok, ruutix::ParseGuideTime(c.text, &utc)) << c.text;
    // The value is compared only after a success; these cases promise nothing about what a failed
    // parse leaves in utc.
    if (c.ok) {
      EXPECT_EQ(c.utc, utc) << c.text;
    }
  }
}

TEST(GuideText, Windows1252OneLine) {
  struct Case {
    const char* utf8;
    const char* shown;
  } cases[] = {
      {"  Tom &  Jerry\n\t ", "Tom & Jerry"},
      {"M\xC3\xA4ki \xE2\x82\xAC", "M\xE4ki \x80"},                 // kept
      // C1 controls, and so the byte that records hold '&' in, never come out.
      {"a\xC2\x81" "b\xC2\x8D" "c", "a?b?c"},
      {"\xC4\x8C" "apek \xC5\x81\xC3\xB3" "d\xC5\xBA", "Capek ?\xF3" "dz"},  // mark dropped; no base
      {"\xD0\x9D\xD0\xBE", "??"},                                    // Cyrillic
      {"a\xC2\xA0\xC2\xA0" "b", "a b"},                             // no-break spaces
      {"\xEF\xAC\x81" "lm", "film"},                                 // a ligature
  };
  for (const Case& c : cases) {
    ruutix::GuideText text;
    // In two pieces, split inside a sequence where there is one.
    size_t n = strlen(c.utf8);
    // The text object has to carry an unfinished sequence from one Append to the next. The
    // ligature case shows it: its five bytes are split after two, inside the three-byte sequence,
    // and "film" must still come out.
    text.Append(c.utf8, n / 2);
    text.Append(c.utf8 + n / 2, n - n / 2);
    EXPECT_STREQ(c.shown, text.text()) << c.utf8;
  }
}

TEST(GuideText, CutAtItsRoomAfterAWholeLetter) {
  const std::string x509(509, 'x'), x510(510, 'x');
  struct Case {
    std::string utf8;
    std::string shown;
  } cases[] = {
      {x510 + " ke", x510},                            // the blank and "k" do not fit, nor "e"
      {x509 + "\xEF\xAC\x81" "lm", x509 + "fi"},       // a ligature of two letters fits whole
      {x510 + "\xEF\xAC\x81" "e", x510},              // it does not fit: nothing after it
      {x510 + "y" + "z", x510 + "y"},                  // the room: 511 letters
  };
  for (const Case& c : cases) {
    ruutix::GuideText text;
    text.Append(c.utf8.data(), c.utf8.size());
    EXPECT_EQ(c.shown, text.text()) << c.utf8.substr(505);
  }
}

TEST(ChannelMap, LinesAndBadLines) {
  ruutix::ChannelMap map;
  // One text holds the forms that Read must take: a byte order mark, a comment, an empty line,
  // blanks round a name and both line ends. Only the two tagged lines count.
  const char good[] = "\xEF\xBB\xBF# comment\n[yle1]\tYleTV1.fi| Yle TV1 \n\n[kutonen]\tKutonen\r\n";
  ASSERT_TRUE(map.Read(good, strlen(good)));
  ASSERT_EQ(2u, map.lines().size());
  EXPECT_EQ("[yle1]", map.lines()[0].tag);
  // Names are kept trimmed and in lower case: " Yle TV1 " is stored as "yle tv1".
  EXPECT_EQ("yle tv1", map.lines()[0].names[1]);
  const char bad[] = "[yle1] YleTV1.fi\n";  // no tab
  EXPECT_FALSE(map.Read(bad, strlen(bad)));
  EXPECT_TRUE(map.Read(ruutix::kBuiltInChannelMap, ruutix::kBuiltInChannelMapLength));
  EXPECT_GT(map.lines().size(), 20u);

  // The zip's copy of the map has CR LF line ends: the same lines.
  std::string crlf;
  for (size_t i = 0; i < ruutix::kBuiltInChannelMapLength; ++i) {
    if (ruutix::kBuiltInChannelMap[i] == '\n') crlf += '\r';
    crlf += ruutix::kBuiltInChannelMap[i];
  }
  ruutix::ChannelMap windows;
  ASSERT_TRUE(windows.Read(crlf.data(), crlf.size()));
  // map has been read into three times and windows once, so equal counts also show that a Read
  // keeps no lines of an earlier one.
  ASSERT_EQ(map.lines().size(), windows.lines().size());
  for (size_t i = 0; i < map.lines().size(); ++i) {
    EXPECT_EQ(map.lines()[i].tag, windows.lines()[i].tag);
    EXPECT_EQ(map.lines()[i].names, windows.lines()[i].names) << map.lines()[i].tag;
  }
}

// A whole refresh: the listing at 2026-03-28 21:00 Helsinki time (UTC+2).
const platform::LocalDateTime kNow{2026, 3, 28, 21, 0, 0};
platform::LocalDateTime LocalNow(void*) { return kNow; }
uint64_t UtcNow(void*) { return 134191980000000000ull; }  // the same instant

// Helsinki's rules, for the tests' own clock: +2, +3 from the last Sunday
// of March 01:00 UTC to the last Sunday of October 01:00 UTC (2026: 29
// March, 25 October).
bool HelsinkiOf(void*, int64_t utc, platform::LocalDateTime* local) {
  const int64_t summer_from = 1774746000, summer_until = 1792890000;
  int64_t t = utc + (utc >= summer_from && utc < summer_until ? 3 : 2) * 3600;
  int64_t days = t / 86400;
  int64_t seconds = t % 86400;
  // Civil date of a day number (days since 1970).
  int64_t z = days + 719468, era = z / 146097, doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
  int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  int y = static_cast<int>(yoe + era * 400 + (m <= 2));
  *local = platform::LocalDateTime{y, m, d, static_cast<int>(seconds / 3600),
                                   static_cast<int>(seconds % 3600 / 60),
                                   static_cast<int>(seconds % 60)};
  return true;
}

// Binary mode matters: in text mode Windows would add a CR before each LF and spoil the gzip
// bytes. A file of the same name is overwritten.
std::string WriteFile(const std::string& name, const std::string& bytes) {
  std::string path = testing::TempDir() + name;
  FILE* f = fopen(path.c_str(), "wb");
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
  return path;
}

// Adding 16 to the window bits makes zlib write a gzip header and trailer in place of its own. The
// single deflate call with Z_FINISH relies on out having room for the whole result, hence the 1024
// spare bytes for short texts.
std::string Gzip(const std::string& text) {
  z_stream z = {};
  deflateInit2(&z, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(text.size() + 1024, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(&out[0]);
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Times without a zone are UTC, two hours behind the listing. The programmes cover one that is
// long over, one without a stop, a blank title with a sub-title, and no title at all. The doubly
// escaped ampersand and the "%b" test how a title gets into a row.
const char kGuide[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n"
    "<channel id=\"YleTV1.fi@SD\"><display-name>Yle TV1</display-name>"
    "<url>https://yle.example/</url></channel>\n"
    "<programme start=\"20260328043000 +0200\" stop=\"20260328053000 +0200\" "
    "channel=\"YleTV1.fi@SD\"><title lang=\"sv\">Morgon</title><title lang=\"fi\">Aamu</title>"
    "</programme>\n"
    "<programme start=\"20260328183000\" stop=\"20260328193000\" channel=\"YleTV1.fi@SD\">"
    "<title>AT&amp;amp;T %b</title><url>https://yle.example/1</url></programme>\n"
    "<programme start=\"20260328193000\" channel=\"YleTV1.fi@SD\"><title> </title>"
    "<sub-title>Osa 2</sub-title></programme>\n"
    "<programme start=\"20260328200000\" stop=\"20260328203000\" channel=\"YleTV1.fi@SD\">"
    "</programme>\n"
    // Undeclared, matched by its id; a tag outside the table.
    "<programme start=\"20260328190000\" stop=\"20260328230000\" channel=\"Kutonen.fi\">"
    "<title>Leffa</title></programme>\n"
    "</tv>\n";

// What a refresh leaves behind: the text returned and the minutes until the next one, which tell
// success (360) from failure (15).
struct Refresh {
  std::string listing;
  int interval;
};

Refresh RunGuide(const std::string& source, const char* layout, const char* links = "e",
                 const char* map_text = nullptr) {
  auto listing = test_support::MakeListing("127.0.0.1:9");
  listing->clock = {&UtcNow, &LocalNow, nullptr};
  ruutix::ChannelMap map;
  std::string text = map_text ? map_text : std::string(ruutix::kBuiltInChannelMap,
                                                      ruutix::kBuiltInChannelMapLength) +
                                               "[kutonen]\tKutonen.fi|Kutonen\n";
  EXPECT_TRUE(map.Read(text.data(), text.size()));
  listing->UseGuide(source.c_str(), map, true);
  listing->guide->to_local = {&HelsinkiOf, nullptr};
  Refresh r;
  r.listing = listing->Run("5", "e", links, "", layout);
  r.interval = listing->refresh_gate.interval_minutes();
  return r;
}

TEST(GuideRefresh, RowsOfAGuideFileAndItsGzip) {
  const std::string expected =
      "20:30 AT&amp;T %\xA0" "b%b21:30 Osa 2%b22:00 (nimet\xF6n)%b22:30 -%b -%b"
      "#21:00 Leffa%b01:00 -%b -%b -%b -%b";
  // Zero bytes after the gzip data are padding, as gzip reads them.
  for (const std::string& bytes :
       {std::string(kGuide), Gzip(kGuide), Gzip(kGuide) + std::string(70000, '\0')}) {
    Refresh r = RunGuide(WriteFile("guide.xml.any", bytes), "[yle1]#[kutonen]");
    EXPECT_EQ(expected, r.listing);
    EXPECT_EQ(360, r.interval);
  }
}

TEST(GuideRefresh, LinksFromTheProgrammeElseTheChannel) {
  // The 20:30 programme has a url of its own; the 21:30 one has none and falls back to its
  // channel's.
  Refresh r = RunGuide(WriteFile("links.xml", kGuide), "[yle1]", "k");
  EXPECT_NE(std::string::npos, r.listing.find("20:30 AT&amp;T %\xA0" "b%lhttps://yle.example/1%b"));
  EXPECT_NE(std::string::npos, r.listing.find("21:30 Osa 2%lhttps://yle.example/%b"));
}

TEST(GuideRefresh, BadSourcesFailAndRetryIn15Minutes) {
  std::string deep;
  for (int i = 0; i < 10000; ++i) deep += "<a>";
  std::string gz = Gzip(kGuide);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"not XML", "this is no guide"},
      {"truncated XML", std::string(kGuide, sizeof kGuide / 2)},
      {"truncated gzip", gz.substr(0, gz.size() / 2)},
      {"entity bomb",
       "<?xml version=\"1.0\"?><!DOCTYPE tv [<!ENTITY a \"aaaaaaaaaa\">"
       "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><tv>&b;</tv>"},
      {"nesting 10000 deep", "<tv>" + deep},
      {"a 10 MB title",
       "<tv><programme start=\"20260328183000\" channel=\"YleTV1.fi\"><title>" +
           std::string(10 << 20, 'x') + "</title></programme></tv>"},
      {"empty tv", "<tv/>"},
      {"another root", "<html><programme/></html>"},
      {"no channel of the layout", kGuide},
  };
  for (const auto& c : cases) {
    Refresh r = RunGuide(WriteFile("bad.xml", c.bytes),
                         strcmp(c.name, "no channel of the layout") == 0 ? "[mtv3]" : "[yle1]");
    EXPECT_EQ("VIRHE: Ohjelmatietoja ei kyetty hakemaan", r.listing) << c.name;
    EXPECT_EQ(15, r.interval) << c.name;
  }
  Refresh missing = RunGuide(testing::TempDir() + "no-such-guide.xml", "[yle1]");
  EXPECT_EQ(15, missing.interval);
}

TEST(GuideSettings, WhatNamesASource) {
  const struct {
    const char* value;
    bool source;
  } cases[] = {
      {"C:\\Users\\me\\tvopas.xml", true},
      {"https://guide.example/fi.xml.gz", true},
      {"", false},
      {"   ", false},  // blanks alone: the site mode
      {"ftp://guide.example/fi.xml", false},
      {"tv\topas.xml", false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.source, ruutix::IsGuideSource(c.value)) << c.value;
}

TEST(GuideBytes, PastTheLimitFailsAsTooLarge) {
  for (const std::string& bytes : {std::string(kGuide), Gzip(kGuide)}) {
    bool too_large = false;
    auto guide = ruutix::OpenGuideBytes(
        std::unique_ptr<platform::ByteSource>(new test_support::MemorySource(bytes)), 100,
        &too_large);
    char buffer[4096];
    long n;
    while ((n = guide->Read(buffer, sizeof buffer)) > 0) {
    }
    EXPECT_EQ(-1, n);
    EXPECT_TRUE(too_large);
  }
}

// Which channel a layout's tag gets when the guide's channels are made to
// make the reader keep much: what it keeps is capped, what matches stays.
TEST(GuideRefresh, ChannelsPastTheReadersCaps) {
  // On air at 21:00 (no stop: 30 minutes).
  const std::string programme =
      "<programme start=\"20260328184500\" channel=\"%s\"><title>%s</title></programme>\n";
  auto channel = [](const std::string& id, const std::string& names) {
    return "<channel id=\"" + id + "\">" + names + "</channel>\n";
  };
  auto show = [&](const std::string& id, const char* title) {
    std::string p = programme;
    p.replace(p.find("%s"), 2, id);
    p.replace(p.find("%s"), 2, title);
    return p;
  };
  std::string unmatched;
  for (int i = 0; i < 1000; ++i) unmatched += "<display-name>Muu " + std::to_string(i) + "</display-name>";
  const std::string id256 = std::string(256 - 4, 'a') + "@HD1";
  const std::string id257 = std::string(257 - 4, 'a') + "@HD1";
  const struct {
    std::string guide;
    const char* shown;  // the first row, or "" for a failed refresh
    const char* note;
  } cases[] = {
      {channel(id256, "<display-name>Yle TV1</display-name>") + show(id256, "A"), "20:45 A",
       "an id of 256 bytes"},
      {channel(id257, "<display-name>Yle TV1</display-name>") + show(id257, "A"), "",
       "an id of 257 bytes is no channel"},
      {channel("x", unmatched + "<display-name>yle tv1</display-name>") + show("x", "A"),
       "20:45 A", "the matching name after 1,000 others"},
      {channel("x", "<display-name>Yle TV1</display-name>") +
           channel("y", "<display-name>Yle TV1</display-name>") + show("y", "B") + show("x", "A"),
       "20:45 A", "of two with the name, the first declared"},
      {channel("YleTV1.fi@HD", "") + channel("z", "<display-name>YleTV1.fi</display-name>") +
           show("YleTV1.fi@HD", "A") + show("z", "B"),
       "20:45 B", "a whole match before an id without its suffix"},
  };
  for (const auto& c : cases) {
    const std::string guide = "<tv>\n" + c.guide + "</tv>\n";
    Refresh r = RunGuide(WriteFile("caps.xml", guide), "[yle1]", "e", "[yle1]\tYleTV1.fi|Yle TV1\n");
    if (*c.shown) {
      EXPECT_EQ(0u, r.listing.find(c.shown)) << c.note << ": " << r.listing;
    } else {
      EXPECT_EQ("VIRHE: Ohjelmatietoja ei kyetty hakemaan", r.listing) << c.note;
    }
  }
}

// A guide that no longer holds a channel of the layout leaves that
// channel's rows as they were; the others come from the new guide.
TEST(GuideRefresh, AChannelTheGuideLostKeepsItsRows) {
  auto listing = test_support::MakeListing("127.0.0.1:9");
  listing->clock = {&UtcNow, &LocalNow, nullptr};
  ruutix::ChannelMap map;
  const char lines[] = "[yle1]\tYleTV1.fi\n[kutonen]\tKutonen.fi\n";
  ASSERT_TRUE(map.Read(lines, strlen(lines)));
  const std::string path = WriteFile("lost.xml", kGuide);
  listing->UseGuide(path.c_str(), map, true);
  listing->guide->to_local = {&HelsinkiOf, nullptr};
  const std::string first = listing->Run("1", "e", "e", "", "[yle1]#[kutonen]");
  ASSERT_EQ("20:30 AT&amp;T %\xA0" "b%b#21:00 Leffa%b", first);
  std::string without_kutonen = kGuide;
  without_kutonen.erase(without_kutonen.find("<programme start=\"20260328190000\""));
  without_kutonen += "</tv>\n";
  size_t at = without_kutonen.find("AT&amp;amp;T %b");
  without_kutonen.replace(at, strlen("AT&amp;amp;T %b"), "Uusi");
  WriteFile("lost.xml", without_kutonen);
  listing->refresh_gate.MakeDue();
  listing->format.ForgetLastMinute();
  EXPECT_EQ("20:30 Uusi%b#21:00 Leffa%b", std::string(listing->Run("1", "e", "e", "", "[yle1]#[kutonen]")));
  EXPECT_EQ(360, listing->refresh_gate.interval_minutes());
}

// A title just under the cap on a run without markup (1 MiB) is cut at the
// row's room; one over it fails the refresh (BadSourcesFailAndRetryIn15Minutes).
TEST(GuideRefresh, MegabyteTitleIsCutAtTheRowsRoom) {
  // On air at 21:00 (no stop: 30 minutes).
  std::string guide = "<tv><programme start=\"20260328184500\" channel=\"YleTV1.fi\"><title>" +
                      std::string(1000000, 'x') + "</title></programme></tv>";
  Refresh r = RunGuide(WriteFile("long.xml", guide), "[yle1]");
  EXPECT_EQ(360, r.interval);
  EXPECT_EQ(0u, r.listing.find("20:45 xxxx"));
  EXPECT_LT(r.listing.size(), 1200u);
}

// The clock of a listing that a test moves: UTC seconds, Helsinki time.
int64_t g_moving_utc = 0;
uint64_t MovingUtc(void*) { return platform::FileTimeOfUnixSeconds(g_moving_utc); }
platform::LocalDateTime MovingLocal(void*) {
  platform::LocalDateTime local;
  HelsinkiOf(nullptr, g_moving_utc, &local);
  return local;
}

// Ten-second programmes with 300-letter titles for eight hours: more than
// a record holds before the next refresh six hours on. However full it
// is, the programme on air is right, and the next refresh comes before
// the last programme held ends.
TEST(GuideRefresh, AFullRecordIsRefreshedBeforeItsLastProgrammeEnds) {
  const int64_t from = 1774720800;  // 2026-03-28 18:00 UTC (20:00 in Helsinki)
  const int kLength = 10;
  std::string guide = "<tv>";
  const std::string title(300, 'T');
  for (int i = 0; i < 8 * 3600 / kLength; ++i) {
    const int64_t t = from + i * kLength;
    const civil::Date day = civil::CivilFromDays(t / 86400);
    char start[64];
    snprintf(start, sizeof start, "%04d%02d%02d%02d%02d%02d +0000", static_cast<int>(day.year),
             day.month, day.day, static_cast<int>(t % 86400 / 3600),
             static_cast<int>(t % 3600 / 60), static_cast<int>(t % 60));
    guide += std::string("<programme start=\"") + start + "\" channel=\"YleTV1.fi\"><title>" +
             std::to_string(i) + title + "</title></programme>";
  }
  guide += "</tv>";
  auto listing = test_support::MakeListing("127.0.0.1:9");
  listing->clock = {&MovingUtc, &MovingLocal, nullptr};
  ruutix::ChannelMap map;
  ASSERT_TRUE(map.Read(ruutix::kBuiltInChannelMap, ruutix::kBuiltInChannelMapLength));
  listing->UseGuide(WriteFile("dense.xml", guide).c_str(), map, true);
  listing->guide->to_local = {&HelsinkiOf, nullptr};
  auto shown_at = [&](int64_t t) {
    g_moving_utc = t;
    return std::string(listing->Run("1", "e", "e", "[ohjelma]", "[yle1]"));
  };
  auto on_air = [&](int64_t t) { return std::to_string((t - from) / kLength) + title + "%b"; };

  const int64_t first = from + 60 + 5;
  EXPECT_EQ(on_air(first), shown_at(first));
  const int64_t by = listing->guide->refresh_by();
  const std::vector<ruutix::GuideRowSpan>& spans = listing->records.row_spans[1];
  ASSERT_GT(spans.size(), 3u);
  const ruutix::GuideRowSpan& last_held = spans[spans.size() - 2];
  EXPECT_TRUE(last_held.on_air);  // not the "-" after the guide's last
  EXPECT_LT(last_held.end, first + 6 * 3600);
  EXPECT_GT(by, first);
  EXPECT_LT(by, last_held.end);

  // A minute before the deadline, with no refresh: the programme on air.
  EXPECT_EQ(on_air(by - 61), shown_at(by - 61));
  EXPECT_EQ(by, listing->guide->refresh_by());
  // At it the guide is read again, from then on.
  EXPECT_EQ(on_air(by), shown_at(by));
  EXPECT_GT(listing->guide->refresh_by(), by);
  EXPECT_EQ(by - (by - from) % kLength, listing->records.row_spans[1][1].start);
}

// Titles made mostly of two-byte letters, of lengths that move every piece
// boundary of the system's parser onto or inside a letter somewhere: every
// title reads back whole (Wine's XML reader once split such a letter in two).
TEST(GuideReader, LettersOutsideAsciiAtEveryPieceBoundary) {
  std::string guide = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n";
  std::vector<std::string> titles;
  for (int i = 0; i < 400; ++i) {
    std::string title = "S";
    for (int k = 0; k < 20 + i % 37; ++k) title += "\xC3\xA4";
    titles.push_back(title);
    char start[32];
    snprintf(start, sizeof start, "20260328%02d%02d00", 6 + i / 60, i % 60);
    guide += std::string("<programme start=\"") + start + "\" channel=\"YleTV1.fi\"><title>" +
             title + "</title></programme>\n";
  }
  guide += "</tv>\n";
  ruutix::ChannelMap map;
  const char line[] = "[yle1]\tYleTV1.fi\n";
  ASSERT_TRUE(map.Read(line, strlen(line)));
  ruutix::ChannelSelection selected = {};
  selected.selected[1] = true;
  ruutix::GuideReader reader(map, ruutix::kTableSlotTags, selected, 0, INT64_MAX);
  test_support::MemorySource source(guide);
  ASSERT_EQ(platform::kXmlOk, platform::ParseXml(&source, &reader, 64));
  const ruutix::GuideChannel* channel = reader.ChannelOfSlot(1);
  ASSERT_NE(nullptr, channel);
  ASSERT_EQ(titles.size(), channel->programmes.size());
  for (size_t i = 0; i < titles.size(); ++i) {
    std::string want = "S" + std::string(titles[i].size() / 2, '\xE4');
    EXPECT_EQ(want, channel->programmes[i].title) << i;
  }
}

}  // namespace
