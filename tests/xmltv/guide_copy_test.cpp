// The guide copy on disk in both builds: a recording becomes the copy only
// after its source ended and was written whole; a cut or unfinished one
// leaves the old copy and no temporary file; a folder that cannot be
// written passes the bytes through; the validators file is read bounded
// and only usable values come out of it.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include <string>

#include "platform/cache_files.h"
#include "platform/open_file.h"
#include "ruutix/xmltv/guide_copy.h"
#include "tests/support/memory_source.h"

namespace {

using test_support::MemorySource;

#ifdef _WIN32
const char kSeparator = '\\';
#else
const char kSeparator = '/';
#endif

// Holds "/", "?", ":" and "..", which must not reach the file name.
const char kUrl[] = "http://127.0.0.1:8080/guide.xml.gz?key=a/../b";

// A new folder of this run's own, with its separator.
std::string NewFolder() {
  // Tells apart the folders of one process. rand() is not seeded here and may repeat from run to
  // run, which the time in the name makes up for.
  static int count = 0;
  std::string folder = testing::TempDir();
  if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += kSeparator;
  folder += "guide_copy_test_" + std::to_string(static_cast<long>(time(nullptr))) + "_" +
            std::to_string(rand()) + "_" + std::to_string(++count) + kSeparator;
  // Only the name is made. The recordings below succeed in such a folder, so recording creates it;
  // a test that writes there first calls MakeFolders itself.
  return folder;
}

// Read gives a positive count, 0 at the end and a negative number on failure. A failure discards
// the bytes read so far, so a broken copy cannot pass for a short one.
std::string ReadAll(platform::ByteSource* source) {
  std::string bytes;
  char buffer[100];
  long n;
  while ((n = source->Read(buffer, sizeof buffer)) > 0) bytes.append(buffer, n);
  return n == 0 ? bytes : "(failed)";
}

bool Exists(const std::string& path) {
  FILE* file = platform::OpenFile(path.c_str(), "rb");
  if (file) fclose(file);
  return file != nullptr;
}

// Binary mode, so that the "\n" and "\r\n" of the validators cases reach the disk unchanged on
// Windows too.
void Write(const std::string& path, const std::string& bytes) {
  FILE* file = platform::OpenFile(path.c_str(), "wb");
  ASSERT_TRUE(file);
  fwrite(bytes.data(), 1, bytes.size(), file);
  fclose(file);
}

// Records `bytes` (failing at their end when `cut`), reading `reads` pieces
// of 7 bytes or all; true when Keep put it in place.
bool RecordAndKeep(const std::string& folder, const std::string& bytes, bool cut,
                   int reads = -1) {
  ruutix::GuideCopy copy(kUrl, folder);
  {
    // The source lives in a block of its own, so it is destroyed before Keep decides about the
    // recording.
    std::unique_ptr<platform::ByteSource> source = copy.Record(
        std::unique_ptr<platform::ByteSource>(new MemorySource(
            bytes, MemorySource::kSmallPieces,
            cut ? MemorySource::AtEnd::kFail : MemorySource::AtEnd::kEnd)));
    char buffer[100];
    // A negative `reads` goes on until Read returns 0 or less. That last call matters: it is how
    // the end of the source becomes known. One read of "second guide" takes 7 of its 12 bytes and
    // leaves it unfinished.
    for (int i = 0; reads < 0 || i < reads; ++i)
      if (source->Read(buffer, sizeof buffer) <= 0) break;
  }
  // The saving time is the same instant as the Last-Modified text, in seconds since 1970.
  return copy.Keep({"\"v2\"", "Tue, 10 Mar 2026 03:00:00 GMT"}, 1773111600);
}

TEST(GuideCopy, NamedByTheUrlsHashOnly) {
  const std::string folder = NewFolder();
  ruutix::GuideCopy copy(kUrl, folder);
  EXPECT_EQ(folder + "guide-" + ruutix::CopyNameOf(kUrl) + ".copy", copy.path());
  // The 64-bit hash as sixteen hexadecimal digits, so the name has one length whatever the URL's.
  EXPECT_EQ(16u, ruutix::CopyNameOf(kUrl).size());
  EXPECT_EQ("cbf29ce484222325", ruutix::CopyNameOf(""));  // FNV-1a's offset basis
  EXPECT_NE(ruutix::CopyNameOf("http://a/1"), ruutix::CopyNameOf("http://a/2"));
  EXPECT_EQ("", ruutix::GuideCopy(kUrl, "").path());  // no folder: no copy
  EXPECT_FALSE(ruutix::GuideCopy(kUrl, "").Open());
}

TEST(GuideCopy, OnlyAWholeRecordingReplacesTheCopy) {
  const std::string folder = NewFolder();
  // Begins with the two bytes that open gzip data, and is expected back unchanged: the copy keeps
  // the bytes as they came, not unpacked.
  const std::string first = "\x1f\x8b first guide, as it came", second = "second guide";
  ASSERT_TRUE(RecordAndKeep(folder, first, false));
  ruutix::GuideCopy copy(kUrl, folder);
  ruutix::CopyInfo info = copy.Info();
  EXPECT_TRUE(info.present);
  EXPECT_EQ(1773111600, info.saved);
  EXPECT_EQ("\"v2\"", info.validators.etag);
  EXPECT_EQ("Tue, 10 Mar 2026 03:00:00 GMT", info.validators.last_modified);
  struct Case {
    bool cut;
    int reads;
    const char* note;
  } cases[] = {
      {true, -1, "the transfer failed at its end"},
      {false, 1, "the reader stopped before the end"},
      {true, 0, "nothing read"},
  };
  // The cases share the folder, so the first guide must outlast all three failures in a row, and
  // no ".part" file may be left by any of them.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_FALSE(RecordAndKeep(folder, second, c.cut, c.reads));
    EXPECT_EQ(first, ReadAll(copy.Open().get()));
    EXPECT_FALSE(Exists(folder + "guide-" + ruutix::CopyNameOf(kUrl) + ".part"));
  }
  // The failed attempts must not stand in the way of a later whole one.
  ASSERT_TRUE(RecordAndKeep(folder, second, false));
  EXPECT_EQ(second, ReadAll(copy.Open().get()));
}

TEST(GuideCopy, AFolderThatCannotBeWrittenPassesTheBytesThrough) {
  const std::string base = NewFolder();
  ASSERT_TRUE(platform::MakeFolders(base));
  Write(base + "file", "x");
  // A path below a plain file, which no system can create as a folder, whatever rights the test
  // runs with.
  const std::string folder = base + "file" + kSeparator + "sub" + kSeparator;
  const std::string bytes = "<tv></tv>";
  ruutix::GuideCopy copy(kUrl, folder);
  {
    std::unique_ptr<platform::ByteSource> source =
        copy.Record(std::unique_ptr<platform::ByteSource>(new MemorySource(bytes)));
    // Recording must still hand back a source: the refresh reads its guide through it even when
    // nothing can be saved. Only Keep then reports the failure.
    ASSERT_TRUE(source);
    EXPECT_EQ(bytes, ReadAll(source.get()));
  }
  EXPECT_FALSE(copy.Keep({}, 1));
  EXPECT_FALSE(copy.Open());
  EXPECT_FALSE(copy.Info().present);
}

TEST(GuideCopy, ValidatorsFileReadBoundedAndChecked) {
  const std::string folder = NewFolder();
  // Puts a real copy in place first, because Info reports nothing as present without one, however
  // good the validators file is.
  ASSERT_TRUE(RecordAndKeep(folder, "guide", false));
  ruutix::GuideCopy copy(kUrl, folder);
  const std::string info_path = folder + "guide-" + ruutix::CopyNameOf(kUrl) + ".info";
  struct Case {
    std::string text;
    bool present;
    std::string etag, modified;
    const char* note;
  } cases[] = {
      {"saved 5\netag \"a\"\nlast-modified M\n", true, "\"a\"", "M", "as written"},
      {"saved 5\n", true, "", "", "no validators"},
      {"etag \"a\"\n", false, "", "", "no saving time"},
      {"saved 5x\netag \"a\"\n", false, "", "", "a saving time that is no number"},
      {"saved 5\netag \"a\"\r\nlast-modified M\x01\n", true, "", "", "control bytes dropped"},
      {"saved 5\netag " + std::string(257, 'a') + "\n", true, "", "", "an ETag over 256 bytes"},
      {"saved 5\n" + std::string(2000, '#') + "\netag \"a\"\n", true, "", "",
       "beyond the first KiB: not read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    Write(info_path, c.text);
    // The same GuideCopy object is asked each time, so Info has to read the file anew at each
    // call. A bad validator is left empty while the copy stays present; a bad or absent saving
    // time makes the whole information absent.
    ruutix::CopyInfo info = copy.Info();
    EXPECT_EQ(c.present, info.present);
    EXPECT_EQ(c.etag, info.validators.etag);
    EXPECT_EQ(c.modified, info.validators.last_modified);
  }
  // Validators of a copy that is gone are not sent.
  Write(info_path, "saved 5\netag \"a\"\n");
  // The validators file was just written in good form, so only the removed copy can make Info say
  // that nothing is present.
  ASSERT_TRUE(platform::RemoveFile(copy.path()));
  EXPECT_FALSE(copy.Info().present);
}

}  // namespace
