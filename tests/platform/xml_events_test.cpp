// The XML twins (expat natively, XmlLite under Windows) give the same events
// and the same outcome for the same bytes.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "platform/file_source.h"
#include "platform/monotonic_clock.h"
#include "platform/xml_events.h"
#include "tests/support/memory_source.h"

namespace {

using platform::XmlParseResult;

// Events written as "<name a=v>", text as is (pieces joined), "</name>".
class EventLog : public platform::XmlEventHandler {
 public:
  explicit EventLog(int stop_after = -1) : stop_after_(stop_after) {}
  bool StartElement(const char* name, const platform::XmlAttribute* attributes,
                    size_t count) override {
    log += std::string("<") + name;
    for (size_t i = 0; i < count; ++i)
      log += std::string(" ") + attributes[i].name + "=" + attributes[i].value;
    log += ">";
    return --stop_after_ != 0;
  }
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
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

std::string Nested(int depth) {
  std::string xml;
  for (int i = 0; i < depth; ++i) xml += "<a>";
  for (int i = 0; i < depth; ++i) xml += "</a>";
  return xml;
}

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

struct Case {
  const char* what;
  std::string xml;
  XmlParseResult result;
  const char* events;  // compared when the parse succeeds
};

TEST(XmlEvents, SameEventsAndOutcomesInBothBuilds) {
  const Case cases[] = {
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::MemorySource source(c.xml);
    EventLog events;
    uint32_t started = platform::MonotonicMs();
    EXPECT_EQ(c.result, platform::ParseXml(&source, &events, 64));
    EXPECT_LT(platform::MonotonicMs() - started, 2000u);
    if (c.events) {
      EXPECT_EQ(c.events, events.log);
    }
  }
}

TEST(XmlEvents, HandlerStopsAndSourceFailure) {
  test_support::MemorySource stopped("<tv><a/><b/></tv>");
  EventLog first_two(2);
  EXPECT_EQ(platform::kXmlStopped, platform::ParseXml(&stopped, &first_two, 64));
  EXPECT_EQ(0u, first_two.log.find("<tv><a>"));
  EXPECT_EQ(std::string::npos, first_two.log.find("<b>"));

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
  ASSERT_TRUE(file);
  EventLog events;
  EXPECT_EQ(platform::kXmlOk, platform::ParseXml(file.get(), &events, 64));
  EXPECT_NE(std::string::npos,
            events.log.find("<programme start=20240331020000 +0200 channel=yle1.fi>"));
  EXPECT_NE(std::string::npos, events.log.find("<title lang=fi>Uutiset &amp; s\xC3\xA4\xC3\xA4</title>"));
  EXPECT_FALSE(platform::OpenFileSource((std::string(top) + "/tests/platform/none.xml").c_str()));
}

}  // namespace
