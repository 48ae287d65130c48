// File output: the listing in a real file, the report texts, and a folder
// that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/format/format_fixture.h"
#include "tests/support/registry_fixture.h"

namespace format_test {
namespace {

namespace fs = std::filesystem;

// At 21:00 the second programme is on air, so a count of 2 shows it and the closing " -" row. Its
// &amp; shows that the file gets decoded text.
const char kRecord[] =
    "080302<rEt>-999 -%b<rEt>203020:30 Uutiset%b<rEt>210021:00 Tom &amp; Jerry%b<rEt>"
    "9999 -%b<rEt>";
const char kOtherRecord[] = "080302<rEt>-999 -%b<rEt>203020:30 Elokuva%b<rEt>9999 -%b<rEt>";

#if defined(_WIN32)
const char kLineEnd[] = "\r\n";  // text mode
#else
const char kLineEnd[] = "\n";
#endif

std::string FileBytes(const fs::path& path) {
  // Binary, so that the line ends are compared as they lie in the file.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class OutputFileTest : public FormatFixture {
 protected:
  void SetUp() override {
    FormatFixture::SetUp();
    // Named after the running test, so tests do not meet in one folder; what an interrupted run
    // left there is removed before use.
    folder_ = fs::current_path() /
              (std::string("format_out_") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    fs::remove_all(folder_);
    FormatFixture::TearDown();
  }
  void UsePath(const fs::path& path) { FormatFixture::UsePath(path.string()); }
  // Points into the current listing, so it has to be asked for again after UsePath or a new
  // listing_. Written reads the path through it and must therefore also come after UsePath.
  const char* OutputPath() const { return listing_->output_file.path(); }
  const char* LastWritten() const { return listing_->output_file.last_written(); }
  std::string Written(const char* hhmm) {
    return std::string("Tiedosto ") + OutputPath() + " kirjoitettu klo. " + hhmm;
  }

  fs::path folder_;
};

TEST_F(OutputFileTest, WritesOnlyAChangedListing) {
  const fs::path file = folder_ / "Ruutix.tmp";
  UsePath(file);
  SetListing("Nyt:%b[yle1]", "2", "k");
  SetRecord(1, kRecord);

  EXPECT_EQ(Written("21:00"), CallAt({2008, 3, 2, 21, 0, 5}));
  EXPECT_TRUE(AllReady());
  // In the file each %b of the listing is a line end, the last one included, while last_written
  // keeps the text with its %b marks.
  std::string lines = std::string("Nyt:") + kLineEnd + "21:00 Tom & Jerry" + kLineEnd + " -" +
                      kLineEnd;
  EXPECT_EQ(lines, FileBytes(file));
  EXPECT_STREQ("Nyt:%b21:00 Tom & Jerry%b -%b", LastWritten());

  // The same listing the next minute: nothing written, the empty text.
  WriteFileBytes(file, "untouched");
  EXPECT_EQ("", CallAt({2008, 3, 2, 21, 1, 0}));
  EXPECT_EQ("untouched", FileBytes(file));
  EXPECT_TRUE(AllReady());

  // A changed listing is written again.
  SetRecord(1, kOtherRecord);
  EXPECT_EQ(Written("21:02"), CallAt({2008, 3, 2, 21, 2, 0}));
  EXPECT_EQ(std::string("Nyt:") + kLineEnd + "20:30 Elokuva" + kLineEnd + " -" + kLineEnd,
            FileBytes(file));
}

TEST_F(OutputFileTest, AFailedWriteIsReportedAndRetriedEachMinute) {
  const fs::path missing = folder_ / "no_such_folder";
  UsePath(missing / "Ruutix.tmp");
  SetListing("[yle1]", "1", "k");
  SetRecord(1, kRecord);

  const std::string failed = std::string("Tiedostovirhe: ") + OutputPath();
  EXPECT_EQ(failed, CallAt({2008, 3, 2, 21, 0, 0}));
  // A failed write leaves the last written text empty, so the unchanged listing still counts as
  // new and the next minute tries again. The records are ready all the same, since formatting
  // itself succeeded.
  EXPECT_STREQ("", LastWritten());
  EXPECT_TRUE(AllReady());
  EXPECT_EQ(failed, CallAt({2008, 3, 2, 21, 0, 30}));  // same minute: kept
  EXPECT_EQ(failed, CallAt({2008, 3, 2, 21, 1, 0}));   // next minute: tried again
  EXPECT_STREQ("", LastWritten());

  // Nothing but the folder changes here: the next minute's pass writes the same listing, and the
  // one after finds it already written and returns the empty text.
  fs::create_directories(missing);
  EXPECT_EQ(Written("21:02"), CallAt({2008, 3, 2, 21, 2, 0}));
  EXPECT_EQ(std::string("21:00 Tom & Jerry") + kLineEnd, FileBytes(missing / "Ruutix.tmp"));
  EXPECT_EQ("", CallAt({2008, 3, 2, 21, 3, 0}));
}

TEST_F(OutputFileTest, FileOutputOffWritesNothing) {
  const fs::path file = folder_ / "Ruutix.tmp";
  UsePath(file);
  SetListing("[yle1]", "1", "e");
  SetRecord(1, kRecord);
  EXPECT_EQ("21:00 Tom & Jerry%b", CallAt({2008, 3, 2, 21, 0, 0}));
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(OutputFileTest, TheFileSitsInTheHostsPluginsFolder) {
  // The path as load builds it from the host's "DirPath".
  const fs::path host = folder_ / "Desk";
  // Has to exist before the write, which reports an error when the folder is missing.
  fs::create_directories(host / "plugins");
  test_support::ClearTestRegistry();
  test_support::SetRegistryString("Software\\Serious Samurize\\General", "DirPath",
                                  host.string());
  listing_ = test_support::MakeListingFromRegistry();
  // The path was built when the listing was made, so the test registry can be emptied before the
  // first pass.
  test_support::ClearTestRegistry();
  EXPECT_EQ(host.string() + "\\plugins\\Ruutix.tmp", OutputPath());

  // Each tag becomes "21:00 Tom & Jerry%b", and the layout adds a %b between them, so the file has
  // an empty line between the two rows.
  SetListing("[yle1]%b[yle1]", "1", "k");
  SetRecord(1, kRecord);
  EXPECT_EQ(Written("21:00"), CallAt({2008, 3, 2, 21, 0, 0}));
  EXPECT_EQ(std::string("21:00 Tom & Jerry") + kLineEnd + kLineEnd + "21:00 Tom & Jerry" +
                kLineEnd,
            FileBytes(host / "plugins" / "Ruutix.tmp"));
}

}  // namespace
}  // namespace format_test
