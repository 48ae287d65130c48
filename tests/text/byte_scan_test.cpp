// The byte scans against a place-by-place search, on every start and end
// around the sixteen- and thirty-two-byte steps. Each text lies in a heap
// block of exactly the bytes a scan may read, so the sanitizer build finds
// a read past them.
#include <gtest/gtest.h>

#include <string.h>

#include <random>
#include <string>
#include <vector>

#include "ruutix/text/byte_scan.h"

namespace ruutix {
namespace {

const char* NaiveFind(const char* from, const char* end, const std::string& needle) {
  for (const char* at = from; end - at >= static_cast<long>(needle.size()); ++at)
    if (memcmp(at, needle.data(), needle.size()) == 0) return at;
  return nullptr;
}

const char* NaiveMarkStart(const char* from, const char* end) {
  for (const char* at = from; at < end; ++at)
    if (at[0] == '<' && (at[1] == 't' || at[1] == 'a')) return at;
  return nullptr;
}

// A text over a few letters, so that false starts (first and last byte
// right, the middle wrong) and real occurrences are common.
std::string RandomText(std::mt19937* random, size_t length, const std::string& letters) {
  std::string text;
  for (size_t i = 0; i < length; ++i)
    text += letters[std::uniform_int_distribution<size_t>(0, letters.size() - 1)(*random)];
  return text;
}

TEST(ByteScanTest, FindBytesMatchesThePlaceByPlaceSearch) {
  std::mt19937 random(1977);
  const char* const needles[] = {"a", "ab", "aba", "<td class=\"", "</div>", "aaaaaaaaaaaaaaaaab",
                                 "<span class=\"desc\">"};
  for (const char* needle : needles) {
    const size_t n = strlen(needle);
    for (size_t length = 0; length <= 100; ++length) {
      for (int round = 0; round < 8; ++round) {
        std::string text = RandomText(&random, length, round % 2 ? "ab" : "ab<td/iv>c=\"");
        // Plant the needle at a random place in half the rounds.
        if (round % 4 < 2 && length >= n)
          text.replace(std::uniform_int_distribution<size_t>(0, length - n)(random), n, needle);
        std::vector<char> block(text.begin(), text.end());
        for (size_t skip = 0; skip <= 2 && skip <= length; ++skip) {
          const char* from = block.data() + skip;
          const char* end = block.data() + block.size();
          const size_t anchor = n - 1 - (round % n);
          EXPECT_EQ(NaiveFind(from, end, needle), FindBytes(from, end, needle, n, anchor))
              << '"' << text << "\" from " << skip << ", needle " << needle;
        }
      }
    }
  }
}

TEST(ByteScanTest, FindByteBeforeEitherMatchesThePlaceByPlaceSearch) {
  std::mt19937 random(2001);
  for (size_t length = 0; length <= 100; ++length) {
    for (int round = 0; round < 16; ++round) {
      // Mostly no start at all, so the scan runs to the end.
      std::string text = RandomText(&random, length, round % 4 ? "<bxyz" : "<<tab");
      std::vector<char> block(text.begin(), text.end());
      block.push_back('\0');  // the terminating zero the scan may read
      for (size_t skip = 0; skip <= 2 && skip <= length; ++skip) {
        const char* from = block.data() + skip;
        const char* end = block.data() + length;
        EXPECT_EQ(NaiveMarkStart(from, end), FindByteBeforeEither(from, end, '<', 't', 'a'))
            << '"' << text << "\" from " << skip;
      }
    }
  }
}

}  // namespace
}  // namespace ruutix
