// File sources in both builds: only a regular file is read; a FIFO without a
// writer, a device or a reserved device name is refused at once, never
// waited on. TWINS_HOME is a folder of the driver's with `guide.txt` (a
// regular file) and `fifo` (a FIFO nobody writes to).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/file_source.h"
#include "platform/monotonic_clock.h"

namespace {

std::string InHome(const char* name) {
  const char* home = getenv("TWINS_HOME");
  return std::string(home ? home : ".") + "\\" + name;
}

TEST(FileSource, OnlyRegularFilesAreRead) {
  if (!getenv("TWINS_HOME")) GTEST_SKIP() << "run by test_platform_twins.py";
  struct Case {
    std::string path;
    platform::FileOpenResult result;
  } cases[] = {
      {InHome("guide.txt"), platform::kFileOpened},
      {InHome("none.txt"), platform::kFileCannotBeOpened},
      {InHome(""), platform::kFileCannotBeOpened},  // the folder
      {InHome("fifo"), platform::kFileNotRegular},  // open would wait for a writer
#ifdef _WIN32
      {"COM1", platform::kFileNotRegular},  // a read would wait for the line
      {"com1.xml", platform::kFileNotRegular},
      {InHome("nul"), platform::kFileNotRegular},
      {InHome("Con .txt"), platform::kFileNotRegular},
      {"LPT1:", platform::kFileNotRegular},
      {"CONIN$", platform::kFileNotRegular},
      {"\\\\.\\COM1", platform::kFileNotRegular},
      {"\\\\.\\pipe\\guide", platform::kFileNotRegular},
      {InHome("com10"), platform::kFileCannotBeOpened},  // no device: a file name
      {InHome("console.txt"), platform::kFileCannotBeOpened},
#else
      {"/dev/zero", platform::kFileNotRegular},  // endless
      {"/dev/null", platform::kFileNotRegular},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    uint32_t started = platform::MonotonicMs();
    platform::FileOpenResult result = platform::kFileOpened;
    std::unique_ptr<platform::ByteSource> file =
        platform::OpenFileSource(c.path.c_str(), 1000, &result);
    EXPECT_EQ(c.result, result);
    EXPECT_EQ(c.result == platform::kFileOpened, file != nullptr);
    if (file) {
      char buffer[64];
      std::string read;
      long n;
      while ((n = file->Read(buffer, sizeof buffer)) > 0) read.append(buffer, n);
      EXPECT_EQ(0, n);
      EXPECT_EQ("<tv></tv>\n", read);
    }
    EXPECT_LT(platform::MonotonicMs() - started, 1000u);
  }
}

// A read that begins after the total has run out fails, and stays failed.
TEST(FileSource, ReadsWithinTheTotal) {
  if (!getenv("TWINS_HOME")) GTEST_SKIP() << "run by test_platform_twins.py";
  std::unique_ptr<platform::ByteSource> file =
      platform::OpenFileSource(InHome("guide.txt").c_str(), 50);
  ASSERT_TRUE(file);
  char buffer[4];
  EXPECT_EQ(4, file->Read(buffer, sizeof buffer));
  uint32_t started = platform::MonotonicMs();
  while (platform::MonotonicMs() - started < 100) {
  }
  EXPECT_EQ(-1, file->Read(buffer, sizeof buffer));
  EXPECT_EQ(-1, file->Read(buffer, sizeof buffer));
}

}  // namespace
