// URL splitting and host characters, and the failures of HttpClient that
// come before any network activity.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "ruutix/http/http_client.h"
#include "ruutix/http/url.h"

namespace ruutix {
namespace {

// One URL and the parts ParseUrl must split it into. Scheme and host are expected in upper case,
// the path exactly as given, and `note` names the case when a check fails.
struct UrlCase {
  const char* url;
  const char* scheme;
  const char* host;
  const char* path;
  int32_t port;
  const char* note;
};

// The port is 80 unless digits follow a host that comes after a scheme, and "https" gets 80 too.
// Without a scheme the first colon is taken as the scheme's end: "site.fi:8080/x" gives scheme
// "SITE.FI", host "8080" and port 80. A port of fourteen nines comes back as its first five
// digits, 99999, which fits an int32_t.
const UrlCase kUrlCases[] = {
    {"http://www.tvopas.fi/tvopas/?pg=1&vw=channels&sh=all", "HTTP", "WWW.TVOPAS.FI",
     "/tvopas/?pg=1&vw=channels&sh=all", 80, "plain listing URL"},
    {"HtTp://Site.Fi/TvOpas/Mixed?Q=a", "HTTP", "SITE.FI", "/TvOpas/Mixed?Q=a", 80,
     "scheme and host upper-cased, path keeps its case"},
    {"//www.site.fi/path", "HTTP", "WWW.SITE.FI", "/path", 80, "// without scheme"},
    {"www.site.fi/path", "HTTP", "WWW.SITE.FI", "/path", 80, "no scheme, no //"},
    {"http://127.0.0.1:18080/x", "HTTP", "127.0.0.1", "/x", 18080, "explicit port"},
    {"http://site.fi", "HTTP", "SITE.FI", "", 80, "empty path"},
    {"http://site.fi?pg=1", "HTTP", "SITE.FI", "?pg=1", 80, "query right after the host"},
    {"https://site.fi/", "HTTPS", "SITE.FI", "/", 80, "secure scheme"},
    {"site.fi:8080/x", "SITE.FI", "8080", "/x", 80, "colon before a port, no scheme"},
    {"//site.fi:8080/x", "//SITE.FI", "8080", "/x", 80, "// and a port, no scheme"},
    {"http://site.fi:/x", "HTTP", "SITE.FI", "/x", 0, "colon without digits"},
    {"http://site.fi:80ab/x", "HTTP", "SITE.FI", "/x", 80, "leading digits only"},
    {"http://site.fi:8:9/x", "HTTP", "SITE.FI", "/x", 8, "port ends at the next colon"},
    {"http://site.fi:99999999999999/", "HTTP", "SITE.FI", "/", 99999, "huge port stays bounded"},
    {"http://user@site.fi/", "HTTP", "USER", "@site.fi/", 80, "host ends at a non-host char"},
    {"http://site.fi/a b%20c", "HTTP", "SITE.FI", "/a b%20c", 80, "nothing escaped or decoded"},
    {"http:\xe4\xe4kk\xf6set.fi/", "HTTP", "", "\xe4\xe4kk\xf6set.fi/", 80, "8-bit letters end the host"},
    {"", "HTTP", "", "", 80, "empty URL"},
    {"mailto:someone", "MAILTO", "SOMEONE", "", 80, "other scheme"},
};

TEST(ParseUrl, Table) {
  for (const UrlCase& c : kUrlCases) {
    char scheme[20], host[256], path[1024];
    // No case expects -5, so a port that ParseUrl left unset would show.
    int32_t port = -5;
    // Filled with letters so that the comparison passes only if ParseUrl ends the scheme with its
    // own zero.
    memset(scheme, 'x', sizeof scheme);
    ParseUrl(c.url, scheme, sizeof scheme, host, sizeof host, path, sizeof path,
                         &port);
    EXPECT_STREQ(scheme, c.scheme) << c.note;
    EXPECT_STREQ(host, c.host) << c.note;
    EXPECT_STREQ(path, c.path) << c.note;
    EXPECT_EQ(port, c.port) << c.note;
  }
}

// Each field keeps at most its buffer's size less one for the zero: 19 characters of the scheme,
// 255 of the host and 1023 of the path. The port must still come out as 81, so the parser has to
// read past the part of the host it drops.
TEST(ParseUrl, FieldsAreCutToTheirBuffers) {
  std::string long_host(300, 'a');
  std::string long_path = "/" + std::string(2000, 'P');
  std::string url = "verylongschemename-beyond-nineteen://" + long_host + ":81" + long_path;
  char scheme[20], host[256], path[1024];
  int32_t port = 0;
  ParseUrl(url.c_str(), scheme, sizeof scheme, host, sizeof host, path, sizeof path,
                       &port);
  EXPECT_STREQ(scheme, "VERYLONGSCHEMENAME-");
  EXPECT_EQ(std::string(host), std::string(255, 'A'));
  EXPECT_EQ(std::string(path), long_path.substr(0, 1023));
  EXPECT_EQ(port, 81);

  // The smallest buffers: three bytes hold two letters and the zero, and one byte holds the zero
  // alone, so the path comes back empty.
  char tiny_scheme[3], tiny_host[2], tiny_path[1];
  ParseUrl("http://site.fi/x", tiny_scheme, sizeof tiny_scheme, tiny_host,
                       sizeof tiny_host, tiny_path, sizeof tiny_path, &port);
  EXPECT_STREQ(tiny_scheme, "HT");
  EXPECT_STREQ(tiny_host, "S");
  EXPECT_STREQ(tiny_path, "");
}

// Walks all 256 byte values, including those from 128 up, which are negative where char is signed.
// The colon counts as a host character here, although ParseUrl ends the host at it.
TEST(IsHostChar, EveryByte) {
  const std::string allowed =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-.:";
  for (int value = 0; value < 256; ++value) {
    char c = static_cast<char>(value);
    bool expected = value != 0 && allowed.find(c) != std::string::npos;
    EXPECT_EQ(IsHostChar(c), expected) << "byte " << value;
  }
}

TEST(ExchangeInto, FailsBeforeTheNetwork) {
  // Schemes other than HTTP, and ports that do not fit, never reach a socket.
  const char* const urls[] = {"https://127.0.0.1/", "ftp://127.0.0.1/", "127.0.0.1:80/",
                              "http://127.0.0.1:0/", "http://127.0.0.1:70000/",
                              "http://127.0.0.1:99999999999/"};
  HttpClient client;
  for (const char* url : urls) {
    char buffer[16];
    // Both start at values opposite to those expected, so the checks below prove that a failed
    // call resets them.
    size_t length = 99;
    bool end_given = true;
    EXPECT_EQ(ReplyResult::kFailed,
              client.ExchangeInto(url, buffer, sizeof buffer, &length, &end_given))
        << url;
    EXPECT_EQ(0u, length) << url;
    EXPECT_FALSE(end_given) << url;
  }
}

TEST(ResolveHost, NumericAndUnknown) {
  uint32_t loopback = HttpClient().ResolveHost("127.0.0.1");
  // The address is in network byte order, so it is checked byte by byte in memory, which gives 127
  // first on any machine.
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&loopback);
  EXPECT_EQ(bytes[0], 127);
  EXPECT_EQ(bytes[3], 1);
  // The name ends in the reserved top-level domain "invalid", which is never registered, so the
  // lookup has to fail; 0 stands for no address.
  EXPECT_EQ(HttpClient().ResolveHost("no-such-host.invalid"), 0u);
  EXPECT_EQ(HttpClient().ResolveHost(""), 0u);
}

}  // namespace
}  // namespace ruutix
