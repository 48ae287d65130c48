// The XML twins (expat natively, XmlLite under Windows) give the same events
// and the same outcome for the same bytes.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file_source.h"
#include "platform/monotonic_clock.h"
#include "platform/xml_bytes.h"
#include "platform/xml_events.h"
#include "platform/xml_feed.h"
#include "tests/support/memory_source.h"

namespace {

using platform::XmlParseResult;

// Events written as "<name a=v>", text as is (pieces joined), "</name>".
class EventLog : public platform::XmlEventHandler {
 public:
  // The count is lowered at each start tag, and the handler asks to stop when it reaches 0. With 2
  // the second start tag stops the parse; the default of -1 only moves further from 0, so such a
  // log takes the whole document.
  explicit EventLog(int stop_after = -1) : stop_after_(stop_after) {}
  // Attributes are logged in the order they arrive and their values are neither quoted nor
  // escaped. The tag is logged before the stop is decided, so the element that stops the parse is
  // still in the log.
  bool StartElement(const char* name, const platform::XmlAttribute* attributes,
                    size_t count) override {
    log += std::string("<") + name;
    for (size_t i = 0; i < count; ++i)
      log += std::string(" ") + attributes[i].name + "=" + attributes[i].value;
    log += ">";
    return --stop_after_ != 0;
  }
  // The length decides how much is taken, not a closing zero. Appending without a separator makes
  // the log the same however the reader splits a text.
  bool Text(const char* text, size_t length) override {
    log.append(text, length);
    return true;
  }
  bool EndElement(const char* name) override {
    log += std::string("</") + name + ">";
    return true;
  }
  std::string log;

 private:
  int stop_after_;
};

// UTF-16 little-endian bytes with a byte order mark.
std::string Utf16(const std::u16string& text) {
  // FF FE is U+FEFF with its low byte first, which tells a reader the byte order.
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    // The low byte goes first: U+00E4 becomes E4 00. Characters beyond the first plane are already
    // two units in the u16string and need no care here.
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// UTF-16 big-endian bytes without a byte order mark.
std::string Utf16Be(const std::u16string& text) {
  // Nothing marks the byte order here, so the reader has to find it from the first bytes of the
  // document itself.
  std::string bytes;
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit >> 8);
    bytes += static_cast<char>(unit & 0xFF);
  }
  return bytes;
}

// Nested(2) gives "<a><a></a></a>": well-formed at any depth above 0, so a refusal can only come
// from the depth.
std::string Nested(int depth) {
  std::string xml;
  for (int i = 0; i < depth; ++i) xml += "<a>";
  for (int i = 0; i < depth; ++i) xml += "</a>";
  return xml;
}

// Each level names the one below ten times, so lol9 stands for 10^9 copies of "lol", about 3 GB of
// text from a document of a few lines. The expected outcome is a refusal of the entities, not an
// expansion cut short.
const char kBomb[] =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE lolz [\n"
    " <!ENTITY lol \"lol\">\n"
    " <!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
    " <!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">\n"
    " <!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">\n"
    " <!ENTITY lol4 \"&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;\">\n"
    " <!ENTITY lol5 \"&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;\">\n"
    " <!ENTITY lol6 \"&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;\">\n"
    " <!ENTITY lol7 \"&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;\">\n"
    " <!ENTITY lol8 \"&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;\">\n"
    " <!ENTITY lol9 \"&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;\">\n"
    "]>\n"
    "<lolz>&lol9;</lolz>\n";

// One row serves both the direct parse and the feed test. The bytes are a std::string because some
// documents hold zeros, such as the UTF-16 ones.
struct Case {
  const char* what;
  std::string xml;
  XmlParseResult result;
  const char* events;  // compared when the parse succeeds
};

// The table is built anew on each call. Rows without events check the outcome alone, either
// because the parse is refused or because the log would be long and say little.
std::vector<Case> Cases() {
  // The expected logs fix some rules of the reader: "\r\n" arrives as "\n", blanks outside the
  // root are not reported, an empty element gives both a start and an end, and text arrives as
  // UTF-8 whatever the encoding of the document. Byte E4 in ISO-8859-1, for example, is logged as
  // C3 A4.
  return {
      {"UTF-8",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<tv a=\"1\">\r\n <p xml:lang=\"fi\">"
       "Hyv\xC3\xA4\xC3\xA4 p\xC3\xA4iv\xC3\xA4\xC3\xA4 \xE2\x82\xAC \xC4\x8C</p>\r\n <e/>\r\n"
       "</tv>\r\n",
       platform::kXmlOk, "<tv a=1>\n <p xml:lang=fi>Hyv\xC3\xA4\xC3\xA4 p\xC3\xA4iv\xC3\xA4\xC3\xA4"
                         " \xE2\x82\xAC \xC4\x8C</p>\n <e></e>\n</tv>"},
      {"UTF-16 with a byte order mark",
       Utf16(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<tv a=\"1\">\n <p xml:lang=\"fi\">"
             u"Hyvää päivää € Č</p>\n <e/>\n</tv>\n"),
       platform::kXmlOk, "<tv a=1>\n <p xml:lang=fi>Hyv\xC3\xA4\xC3\xA4 p\xC3\xA4iv\xC3\xA4\xC3\xA4"
                         " \xE2\x82\xAC \xC4\x8C</p>\n <e></e>\n</tv>"},
      {"ISO-8859-1 declared",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<tv><p>\xE4\xF6 \xA9 \xFF</p></tv>",
       platform::kXmlOk, "<tv><p>\xC3\xA4\xC3\xB6 \xC2\xA9 \xC3\xBF</p></tv>"},
      {"entities and character references",
       "<tv t=\"a&amp;b &lt;c&gt; &quot;q&quot; &apos;\">AT&amp;amp;T &#228;&#x20AC;</tv>",
       platform::kXmlOk, "<tv t=a&b <c> \"q\" '>AT&amp;T \xC3\xA4\xE2\x82\xAC</tv>"},
      {"CDATA", "<tv><![CDATA[<b>&amp;</b>]]> x</tv>", platform::kXmlOk,
       "<tv><b>&amp;</b> x</tv>"},
      {"comments and processing instructions skipped",
       "<?xml version=\"1.0\"?><!-- c --><tv><?pi x?><!-- d -->t</tv><!-- e -->",
       platform::kXmlOk, "<tv>t</tv>"},
      {"a DOCTYPE naming an external DTD, which is not fetched",
       "<?xml version=\"1.0\"?>\n<!DOCTYPE tv SYSTEM \"http://127.0.0.1:9/xmltv.dtd\">\n"
       "<tv>ok</tv>\n",
       platform::kXmlOk, "<tv>ok</tv>"},
      {"nesting at the limit", Nested(64), platform::kXmlOk, nullptr},
      {"truncated", "<?xml version=\"1.0\"?><tv><p>abc", platform::kXmlMalformed, nullptr},
      {"not XML", "hello, world", platform::kXmlMalformed, nullptr},
      {"empty", "", platform::kXmlMalformed, nullptr},
      {"mismatched end tag", "<tv><p></tv></p>", platform::kXmlMalformed, nullptr},
      {"an entity bomb", kBomb, platform::kXmlEntitiesRefused, nullptr},
      {"one internal entity",
       "<!DOCTYPE tv [<!ENTITY e \"x\">]><tv>&e;</tv>", platform::kXmlEntitiesRefused, nullptr},
      {"nesting one below the limit", Nested(65), platform::kXmlTooDeep, nullptr},
      {"nesting 10,000 deep", Nested(10000), platform::kXmlTooDeep, nullptr},
      // What the native reader refuses, refused alike.
      {"NUL bytes after the root", std::string("<tv>x</tv>\0\0", 12), platform::kXmlMalformed,
       nullptr},
      {"a control character", "<tv>a\x01</tv>", platform::kXmlMalformed, nullptr},
      {"an undefined entity", "<tv>a&nbsp;b</tv>", platform::kXmlMalformed, nullptr},
      {"an undefined entity, standalone",
       "<?xml version=\"1.0\" standalone=\"yes\"?><!DOCTYPE tv SYSTEM \"x.dtd\"><tv>&nbsp;</tv>",
       platform::kXmlMalformed, nullptr},
      {"references to no character", "<tv>&#0;&#x1;</tv>", platform::kXmlMalformed, nullptr},
      {"a reference past U+10FFFF", "<tv t=\"&#x110000;\"/>", platform::kXmlMalformed, nullptr},
      {"invalid UTF-8 in a title", "<tv><title>Uutiset \xC3(</title></tv>",
       platform::kXmlMalformed, nullptr},
      {"Latin-1 bytes in a guide declared UTF-8",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><tv>P\xE4iv\xE4</tv>",
       platform::kXmlMalformed, nullptr},
      {"an overlong letter", "<tv>\xC0\xBC</tv>", platform::kXmlMalformed, nullptr},
      {"a surrogate in UTF-8", "<tv>\xED\xA0\x80</tv>", platform::kXmlMalformed, nullptr},
      {"U+FFFE", "<tv>\xEF\xBF\xBE</tv>", platform::kXmlMalformed, nullptr},
      {"a letter beyond US-ASCII",
       "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><tv>\xC3\xA4</tv>",
       platform::kXmlMalformed, nullptr},
      {"an encoding neither reads", "<?xml version=\"1.0\" encoding=\"KOI8-R\"?><tv>x</tv>",
       platform::kXmlMalformed, nullptr},
      {"a version beyond letters, digits, \".\", \"-\" and \"_\"",
       "<?xml version=\"1.[x]0\"?><tv>x</tv>", platform::kXmlMalformed, nullptr},
      {"text after the root", "<tv>a</tv>b", platform::kXmlMalformed, nullptr},
      {"a second root", "<tv/><tv/>", platform::kXmlMalformed, nullptr},
      {"\"]]>\" in text", "<tv>a]]>b</tv>", platform::kXmlMalformed, nullptr},
      {"\"--\" in a comment", "<tv><!-- a -- b --></tv>", platform::kXmlMalformed, nullptr},
      {"a comment cut short", "<tv></tv><!-- a", platform::kXmlMalformed, nullptr},
      {"UTF-16 with a lone surrogate", Utf16(u"<tv>\xD800</tv>"), platform::kXmlMalformed,
       nullptr},
      // And what it reads, read alike.
      {"an undefined entity that an external DTD may define",
       "<!DOCTYPE tv SYSTEM \"xmltv.dtd\"><tv t=\"a&nbsp;b\">a&nbsp;b</tv>", platform::kXmlOk,
       "<tv t=ab>ab</tv>"},
      {"letters beyond the first plane", "<tv t=\"\xF0\x9F\x98\x80\">&#128512;</tv>",
       platform::kXmlOk, "<tv t=\xF0\x9F\x98\x80>\xF0\x9F\x98\x80</tv>"},
      {"a UTF-8 byte order mark, C1 controls and DEL", "\xEF\xBB\xBF<tv>\x7F\xC2\x85</tv>",
       platform::kXmlOk, "<tv>\x7F\xC2\x85</tv>"},
      {"windows-1252 declared",
       "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<tv t=\"\x80\">\x84T\xE4n\xE4\xE4n"
       "\x93 \x96 \x8A\x9E\x81</tv>",
       platform::kXmlOk,
       "<tv t=\xE2\x82\xAC>\xE2\x80\x9ET\xC3\xA4n\xC3\xA4\xC3\xA4n\xE2\x80\x9C \xE2\x80\x93 "
       "\xC5\xA0\xC5\xBE\xC2\x81</tv>"},
      {"ISO-8859-15 declared",
       "<?xml version='1.0' encoding='iso-8859-15'?><tv>\xA4 \xA6\xA8\xB4\xB8\xBC\xBD\xBE "
       "\xE4\xF6</tv>",
       platform::kXmlOk,
       "<tv>\xE2\x82\xAC \xC5\xA0\xC5\xA1\xC5\xBD\xC5\xBE\xC5\x92\xC5\x93\xC5\xB8 "
       "\xC3\xA4\xC3\xB6</tv>"},
      {"UTF-16 big-endian without a byte order mark",
       Utf16Be(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><tv>\u00e4\U0001F600</tv>"),
       platform::kXmlOk, "<tv>\xC3\xA4\xF0\x9F\x98\x80</tv>"},
      {"UTF-16 over 8 KB", Utf16(u"<tv>" + std::u16string(20000, u'\u00e4') + u"</tv>"),
       platform::kXmlOk, nullptr},
      {"CDATA with markup, a comment with dashes and a long comment",
       "<tv><![CDATA[a]]]]><!--->--><!--" + std::string(300000, 'c') + "--></tv>",
       platform::kXmlOk, "<tv>a]]</tv>"},
  };
}

TEST(XmlEvents, SameEventsAndOutcomesInBothBuilds) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    test_support::MemorySource source(c.xml);
    // A new log for each case, since a log only grows.
    EventLog events;
    uint32_t started = platform::MonotonicMs();
    // 64 is the deepest nesting allowed: 64 open elements pass and the 65th gives kXmlTooDeep.
    EXPECT_EQ(c.result, platform::ParseXml(&source, &events, 64));
    // The difference is taken in unsigned 32-bit arithmetic, so it stays right if the clock wraps
    // between the two reads: from 4294967290 to 4 is 10 ms. The bound also catches a refusal that
    // comes only after long work.
    EXPECT_LT(platform::MonotonicMs() - started, 2000u);
    if (c.events) {
      EXPECT_EQ(c.events, events.log);
    }
  }
}

// The Windows twin's feed, run here in either build, refuses only what the
// reader refuses, and the reader gives its output (fed whole or a byte a
// time) the outcome and the events of the document itself.
TEST(XmlEvents, FeedKeepsEventsAndOutcome) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    // A piece one byte longer than the document hands it over in a single call; a piece of 1 puts
    // a boundary between every two bytes, inside letters, tags and UTF-16 units alike.
    for (size_t piece : {c.xml.size() + 1, size_t{1}}) {
      platform::XmlFeed feed;
      std::string fed;
      platform::XmlFeedStatus status = platform::kXmlFeedOk;
      // The loop ends at the first refusal, and std::min cuts the last piece to what is left. An
      // empty document makes no call to Feed at all and is judged from Finish on.
      for (size_t at = 0; at < c.xml.size() && status == platform::kXmlFeedOk; at += piece)
        status = feed.Feed(c.xml.data() + at, std::min(piece, c.xml.size() - at), &fed);
      // Finish runs only when no piece was refused, and it gets the same output string as the
      // pieces did.
      if (status == platform::kXmlFeedOk) status = feed.Finish(&fed);
      if (status != platform::kXmlFeedOk) {
        // The feed may refuse early, but only a document that the table expects to fail. Which
        // refusal it gives is not compared, as its status is of another type than the reader's
        // result.
        EXPECT_NE(platform::kXmlOk, c.result);
        continue;
      }
      test_support::MemorySource source(fed);
      EventLog events;
      // What the feed let through must still get the document's own outcome, so a malformed
      // document must not come out of it well-formed.
      EXPECT_EQ(c.result, platform::ParseXml(&source, &events, 64));
      if (c.events && c.result == platform::kXmlOk) {
        EXPECT_EQ(c.events, events.log);
      }
    }
  }
}

// A document made as it is read: head, `count` repeats of `fill`, tail.
class RepeatSource : public platform::ByteSource {
 public:
  // Only the three parts are held in memory, so a fill of one blank repeated 200 << 20 times makes
  // 209,715,200 bytes without storing them. The fill must have at least one byte unless the count
  // is 0.
  RepeatSource(std::string head, std::string fill, uint64_t count, std::string tail)
      : head_(std::move(head)), fill_(std::move(fill)), count_(count), tail_(std::move(tail)) {}
  // Fills the buffer across the borders of head, fill and tail, so a read is shorter than the
  // capacity only at the document's end. Once all is handed out it returns 0; it never reports a
  // failure.
  long Read(char* buffer, size_t capacity) override {
    size_t n = 0;
    while (n < capacity) {
      if (at_ < head_.size()) {
        buffer[n++] = head_[at_++];
      } else if (repeat_ < count_) {
        buffer[n++] = fill_[fill_at_++];
        // At the end of one copy the position returns to the start of the fill and the repeat is
        // counted; the last repeat thus leads straight on to the tail.
        if (fill_at_ == fill_.size()) fill_at_ = 0, ++repeat_;
      } else if (tail_at_ < tail_.size()) {
        buffer[n++] = tail_[tail_at_++];
      } else {
        break;
      }
    }
    return static_cast<long>(n);
  }

 private:
  std::string head_, fill_;
  uint64_t count_;
  std::string tail_;
  // Positions in the three parts, kept between calls so that the next read goes on inside a part
  // where the last one filled its buffer.
  size_t at_ = 0, fill_at_ = 0, tail_at_ = 0;
  uint64_t repeat_ = 0;
};

// No run of more than 1 MiB (UTF-16: 1 Mi units) without "<" or ">" reaches
// either reader (Wine's broke on about 200 MB of text); past it the guide
// is refused at once, however long the run would have been.
TEST(XmlEvents, RunsWithoutMarkupAreCapped) {
  const uint64_t cap = platform::kXmlRunCap;
  // "ä" as one little-endian unit. The explicit 2 keeps the zero byte, and each repeat is one
  // unit, so cap repeats make a run of cap units in twice as many bytes.
  const std::string ae16 = std::string("\xE4\0", 2);
  // The UTF-16 tails are spelled out byte by byte because Utf16() would put a byte order mark in
  // the middle of the document.
  struct RunCase {
    const char* what;
    std::string head, fill;
    uint64_t count;
    std::string tail;
    XmlParseResult result;
  } cases[] = {
      {"text at the cap", "<tv>", "t", cap, "</tv>", platform::kXmlOk},
      {"text one past it", "<tv>", "t", cap + 1, "</tv>", platform::kXmlTooLong},
      {"200 MB of blanks", "<tv>", " ", uint64_t{200} << 20, "</tv>", platform::kXmlTooLong},
      {"a 300 MB attribute", "<tv a=\"", "a", uint64_t{300} << 20, "\"/>",
       platform::kXmlTooLong},
      {"a 2 MiB comment", "<tv><!--", "c", 2 * cap, "--></tv>", platform::kXmlTooLong},
      {"UTF-16 at the cap", Utf16(u"<tv>"), ae16, cap, std::string("<\0/\0t\0v\0>\0", 10),
       platform::kXmlOk},
      {"UTF-16 one past it", Utf16(u"<tv>"), ae16, cap + 1,
       std::string("<\0/\0t\0v\0>\0", 10), platform::kXmlTooLong},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.what);
    RepeatSource source(c.head, c.fill, c.count, c.tail);
    EventLog events;
    uint32_t started = platform::MonotonicMs();
    EXPECT_EQ(c.result, platform::ParseXml(&source, &events, 64));
    // The refused runs are up to 300 MB long, so the bound also shows that reading ends soon after
    // the cap is passed.
    EXPECT_LT(platform::MonotonicMs() - started, 5000u);
  }
}

// The count over pieces, with a cap of 4: runs at a piece's start, middle
// and end, across pieces, and in pieces longer than the cap.
TEST(XmlEvents, RunCapOverPieces) {
  // A run goes on from one piece to the next: "<aa" and "aa" make 4 and pass, "<aa" and "aaa" make
  // 5 and fail. An empty piece neither ends a run nor lengthens it, and the start of the document
  // begins one just as a bracket does.
  struct CapCase {
    std::vector<std::string> pieces;
    bool within;
  } cases[] = {
      {{"aaaa<aaaa>aaaa"}, true},
      {{"aaaaa<"}, false},
      {{"<aaaaa"}, false},
      {{"<a<aaaaa<"}, false},
      {{"<aaaaa>a>"}, false},
      {{"<aa", "aa", "<"}, true},
      {{"<aa", "aaa", "<"}, false},
      {{"aa", "", "aa<aa", "aa>aa"}, true},
      {{"<a", "a<aaaa>", "aaaa>aaaa", "a"}, false},
      {{">aaaa>aaaa>aaaa>aaaa>aaaa>"}, true},
      {{">aaaa>aaaa>aaaaa>aaaa>aaaa>"}, false},
  };
  for (const CapCase& c : cases) {
    std::string all;
    // The bars show in the trace where pieces end; they are not part of the counted text.
    for (const std::string& p : c.pieces) all += p + "|";
    SCOPED_TRACE(all);
    // The counter carries its run between calls, so each case needs its own.
    platform::XmlRunCap run(platform::kXmlUtf8, 4);
    bool within = true;
    // After the first refusal the short circuit leaves the other pieces uncounted, as a caller
    // that gives up would.
    for (const std::string& p : c.pieces)
      within = within && run.Add(reinterpret_cast<const unsigned char*>(p.data()), p.size());
    EXPECT_EQ(c.within, within);
  }
}

// The run count over a document in random pieces (one byte to whole) says
// what one walk over its bytes says, with the cap at 6 so that runs end
// and pass it in every part of a piece.
TEST(XmlEvents, RunCapCountsAlikeInAnyPieces) {
  // The fixed seed makes the same documents in every run, so a failure can be repeated.
  uint32_t seed = 7;
  // The product wraps at 32 bits by design. The upper half is used because the low bits of such a
  // generator repeat after a short period.
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    // Between 0 and 39 characters, of which two in five are brackets on average. That leaves runs
    // both below and above 6.
    for (size_t n = next() % 40; n > 0; --n) text += "<>aaa"[next() % 5];
    uint64_t run = 0, longest = 0;
    // The plain count to compare with: for "aa<aaa" run goes 1, 2, 0, 1, 2, 3 and longest ends at
    // 3.
    for (char c : text) longest = std::max(longest, run = c == '<' || c == '>' ? 0 : run + 1);
    platform::XmlRunCap cap(platform::kXmlUtf8, 6);
    bool within = true;
    for (size_t at = 0, piece; within && at < text.size(); at += piece) {
      // One to 12 bytes, cut to what is left. The 1 keeps the loop moving, and pieces of more than
      // 6 can hold a run that is too long by itself.
      piece = std::min<size_t>(text.size() - at, 1 + next() % 12);
      within = cap.Add(reinterpret_cast<const unsigned char*>(text.data()) + at, piece);
    }
    // An assertion, so that the first document counted wrongly ends the test instead of filling
    // the output.
    ASSERT_EQ(longest <= 6, within) << text;
  }
}

// Eight titles of 500,000 "ä" each (8 MB) come through whole and in time
// (the Windows stream once fed its reader one byte a read there: 62.6 s,
// and long runs came out as "?").
TEST(XmlEvents, LongRunsOfLettersBeyondAscii) {
  // 500,000 letters of two bytes are 1,000,000 bytes, just under the 1,048,576 that a run may
  // have. A title of 600,000 letters would be refused as too long.
  std::string title;
  for (int i = 0; i < 500000; ++i) title += "\xC3\xA4";
  std::string tail = "</title>";
  RepeatSource source("<tv>", "<title>" + title + tail, 8, "</tv>");
  EventLog events;
  uint32_t started = platform::MonotonicMs();
  // The clock is read again right after the parse, so building the expected text below does not
  // count.
  ASSERT_EQ(platform::kXmlOk, platform::ParseXml(&source, &events, 64));
  uint32_t took = platform::MonotonicMs() - started;
  std::string expected = "<tv>";
  for (int i = 0; i < 8; ++i) expected += "<title>" + title + tail;
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings of 8 MB when they
  // differ.
  EXPECT_TRUE(events.log == expected + "</tv>") << "events differ";
  EXPECT_LT(took, 10000u);
  printf("8 MB of \"\xC3\xA4\" in titles: %u ms\n", static_cast<unsigned>(took));
}

// "<tv>" lowers the count from 2 to 1 and "<a>" to 0, so the log must begin with these two and
// hold no "<b>".
TEST(XmlEvents, HandlerStopsAndSourceFailure) {
  test_support::MemorySource stopped("<tv><a/><b/></tv>");
  EventLog first_two(2);
  EXPECT_EQ(platform::kXmlStopped, platform::ParseXml(&stopped, &first_two, 64));
  EXPECT_EQ(0u, first_two.log.find("<tv><a>"));
  EXPECT_EQ(std::string::npos, first_two.log.find("<b>"));

  // The document also lacks its "</tv>", which alone would make it malformed; the failed read must
  // win over that.
  test_support::MemorySource failing(
      "<tv><p>abc</p>", test_support::MemorySource::kSmallPieces,
      test_support::MemorySource::AtEnd::kFail);
  EventLog events;
  EXPECT_EQ(platform::kXmlReadFailed, platform::ParseXml(&failing, &events, 64));
}

// A guide read from a file in small pieces, and a long text across them.
TEST(XmlEvents, FileSource) {
  const char* top = getenv("TEST_SOURCE_DIR");
  ASSERT_TRUE(top);
  std::string path = std::string(top) + "/tests/platform/guide.xml";
  // Both builds take a Windows path form.
  for (char& c : path)
    if (c == '/') c = '\\';
  std::unique_ptr<platform::ByteSource> file = platform::OpenFileSource(path.c_str());
  // file.get() is used below, so the test ends here when the guide cannot be opened.
  ASSERT_TRUE(file);
  EventLog events;
  EXPECT_EQ(platform::kXmlOk, platform::ParseXml(file.get(), &events, 64));
  EXPECT_NE(std::string::npos,
            events.log.find("<programme start=20240331020000 +0200 channel=yle1.fi>"));
  // The log does not escape text, so "&amp;" here is five characters that the reader delivered
  // after decoding the guide once.
  EXPECT_NE(std::string::npos, events.log.find("<title lang=fi>Uutiset &amp; s\xC3\xA4\xC3\xA4</title>"));
  EXPECT_FALSE(platform::OpenFileSource((std::string(top) + "/tests/platform/none.xml").c_str()));
}

}  // namespace
