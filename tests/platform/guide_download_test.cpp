// The download twins (libcurl natively, WinHTTP under Windows) against the
// driver's test servers on 127.0.0.1. TWINS_HTTP_PORT and TWINS_HTTPS_PORT
// name them; TWINS_CA_FILE is the https server's own certificate.
#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#endif
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "platform/guide_download.h"
#include "platform/monotonic_clock.h"

namespace {

// The body the servers send for /guide: 300,000 bytes of a fixed pattern.
std::string GuideBody() {
  std::string body(300000, '\0');
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>((i * 7) % 251);
  return body;
}

std::string Url(const char* scheme, const char* port_variable, const char* path) {
  const char* port = getenv(port_variable);
  return std::string(scheme) + "://127.0.0.1:" + (port ? port : "0") + path;
}

// The process's peak memory so far, in bytes.
size_t PeakMemoryBytes() {
#ifdef _WIN32
  PROCESS_MEMORY_COUNTERS counters;
  counters.cb = sizeof counters;
  if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return counters.PeakWorkingSetSize;
#else
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<size_t>(usage.ru_maxrss) * 1024;
#endif
}

struct Outcome {
  bool ok;
  std::string body;
  uint32_t ms;
};

Outcome Download(const std::string& url, platform::DownloadLimits limits,
                 const char* ca_file = nullptr) {
  uint32_t started = platform::MonotonicMs();
  std::unique_ptr<platform::ByteSource> source =
      platform::OpenDownload(url.c_str(), limits, ca_file);
  Outcome outcome{false, std::string(), 0};
  if (source) {
    char buffer[1000];
    long count;
    while ((count = source->Read(buffer, sizeof buffer)) > 0) outcome.body.append(buffer, count);
    outcome.ok = count == 0;
    EXPECT_EQ(count, source->Read(buffer, sizeof buffer)) << "the end is kept";
  }
  outcome.ms = platform::MonotonicMs() - started;
  return outcome;
}

class GuideDownload : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!getenv("TWINS_HTTP_PORT")) GTEST_SKIP() << "run by test_platform_twins.py";
  }
};

TEST_F(GuideDownload, HttpCases) {
  const platform::DownloadLimits roomy{10000, 30000};
  struct Case {
    const char* path;
    platform::DownloadLimits limits;
    bool ok;
    uint32_t max_ms;
  } cases[] = {
      {"/guide", roomy, true, 10000},
      {"/redirect", roomy, true, 10000},     // 302 to /guide
      {"/redirect-twice", roomy, true, 10000},
      {"/redirect-loop", roomy, false, 10000},
      {"/missing", roomy, false, 10000},     // 404 with a body
      {"/server-error", roomy, false, 10000},
      {"/empty", roomy, true, 10000},        // 200 with no body
      {"/silent", {1000, 5000}, false, 4000},    // no reply at all
      {"/trickle", {1000, 2000}, false, 5000},   // one byte every 100 ms
      {"/slow-header", {1000, 3000}, false, 2500},  // a header byte every 200 ms
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Outcome got = Download(Url("http", "TWINS_HTTP_PORT", c.path), c.limits);
    EXPECT_EQ(c.ok, got.ok);
    EXPECT_LT(got.ms, c.max_ms);
    if (c.ok) {
      EXPECT_EQ(strcmp(c.path, "/empty") == 0 ? std::string() : GuideBody(), got.body);
    }
  }
}

// Header lines at full speed, never the empty line: the reply fails soon,
// its headers kept within a few MB (Wine's WinHTTP kept all, 589 MB).
TEST_F(GuideDownload, EndlessHeadersFailSoon) {
  const size_t before = PeakMemoryBytes();
  Outcome got = Download(Url("http", "TWINS_HTTP_PORT", "/endless-header"), {10000, 30000});
  const size_t peak = PeakMemoryBytes();
  EXPECT_FALSE(got.ok);
  EXPECT_LT(got.ms, 5000u);
  EXPECT_LT(peak, before + 64 * 1024 * 1024) << "peak " << peak << ", before " << before;
  printf("endless headers: %u ms, peak memory %lu KB (before %lu KB)\n", got.ms,
         static_cast<unsigned long>(peak / 1024), static_cast<unsigned long>(before / 1024));
}

// Validators sent only when usable (printable ASCII, at most 256 bytes: no
// header of the server's can add lines to a request), a 304 told apart from
// a failure only when validators were sent, the reply's own kept when usable.
TEST_F(GuideDownload, ConditionalGet) {
  const platform::DownloadLimits limits{10000, 30000};
  const std::string modified = "Tue, 10 Mar 2026 03:00:00 GMT";
  const platform::DownloadValidators none, match{"\"v1\"", ""}, other{"\"v0\"", modified},
      injected{"\"v0\"\r\nX-Evil: 1", "x\nX-Evil: 2"},
      too_long{std::string(257, 'a'), ""};
  struct Case {
    const char* path;
    const platform::DownloadValidators* send;
    bool ok, not_modified;
    std::string body, etag_back;
    const char* note;
  } cases[] = {
      {"/conditional", nullptr, true, false, "inm=|ims=|evil=", "\"v1\"", "unconditional"},
      {"/conditional", &none, true, false, "inm=|ims=|evil=", "\"v1\"", "no values"},
      {"/conditional", &match, false, true, "", "", "matching ETag: 304"},
      {"/conditional", &other, true, false, "inm=\"v0\"|ims=" + modified + "|evil=", "\"v1\"",
       "changed: both sent, 200"},
      {"/conditional", &injected, true, false, "inm=|ims=|evil=", "\"v1\"",
       "CR LF in a value: not sent"},
      {"/conditional", &too_long, true, false, "inm=|ims=|evil=", "\"v1\"", "257 bytes: not sent"},
      {"/unusable-validators", nullptr, true, false, "", "", "the reply's too long, a control byte"},
      {"/always-304", nullptr, false, false, "", "", "304 to no condition: a failure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    platform::DownloadReply reply;
    reply.not_modified = !c.not_modified;  // reset by the download
    std::unique_ptr<platform::ByteSource> source = platform::OpenDownload(
        Url("http", "TWINS_HTTP_PORT", c.path).c_str(), limits, nullptr, c.send, &reply);
    ASSERT_TRUE(source);
    std::string body;
    char buffer[1000];
    long count;
    while ((count = source->Read(buffer, sizeof buffer)) > 0) body.append(buffer, count);
    EXPECT_EQ(c.ok, count == 0);
    EXPECT_EQ(c.not_modified, reply.not_modified);
    if (!c.ok) {
      EXPECT_EQ(304, source->FailedStatus());
    }
    EXPECT_EQ(c.body, body);
    EXPECT_EQ(c.etag_back, reply.validators.etag);
    EXPECT_EQ(c.ok && c.etag_back == "\"v1\"" ? modified : "", reply.validators.last_modified);
  }
}

TEST_F(GuideDownload, OnlyHttpUrls) {
  const platform::DownloadLimits limits{1000, 1000};
  for (const char* url : {"ftp://127.0.0.1/guide", "C:\\guide.xml", "", "file:///etc/hosts"})
    EXPECT_FALSE(platform::OpenDownload(url, limits)) << url;
}

TEST_F(GuideDownload, HttpsChecksTheCertificate) {
  const platform::DownloadLimits limits{10000, 30000};
  std::string url = Url("https", "TWINS_HTTPS_PORT", "/guide");
  // Not signed by an authority the system trusts: refused.
  EXPECT_FALSE(Download(url, limits).ok);
  const char* ca = getenv("TWINS_CA_FILE");
  ASSERT_TRUE(ca);
  if (!platform::DownloadTrustsCaFile()) return;  // no such seam in this build
  Outcome trusted = Download(url, limits, ca);
  EXPECT_TRUE(trusted.ok);
  EXPECT_EQ(GuideBody(), trusted.body);
  // Trusted, but sent on to plain http: refused.
  EXPECT_FALSE(Download(Url("https", "TWINS_HTTPS_PORT", "/to-plain"), limits, ca).ok);
  // Trusted, but for another name than the URL's: refused.
  EXPECT_FALSE(Download(Url("https", "TWINS_HTTPS_PORT", "/guide").replace(8, 9, "localhost"),
                        limits, ca).ok);
}

}  // namespace
