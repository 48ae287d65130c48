// The bounded copies and appends, the decimal readers, and ReplaceAll
// against the plain version that searches again from the start after every
// replacement (tests/support/restart_replace_all.h).
#include <gtest/gtest.h>

#include <stdint.h>

#include <random>
#include <string>

#include "ruutix/text/bounded_text.h"
#include "ruutix/text/decimal_digits.h"
#include "ruutix/text/replace_all.h"
#include "tests/site/page_fixture.h"
#include "tests/support/restart_replace_all.h"

namespace ruutix {
namespace {

using test_support::ReplaceEachOnce;
using test_support::RestartReplaceAll;

// Runs ReplaceAll on a copy of `text` in a buffer of `capacity` bytes and returns what stands
// before the first zero. The text must be shorter than `capacity`: at equal length its terminating
// zero would land on the guard byte and fail the check below.
std::string Ours(const std::string& text, const std::string& needle,
                 const std::string& replacement, size_t capacity, bool* complete) {
  std::string buffer(capacity + 1, '#');  // one guard byte past the capacity
  // The count takes in the terminating zero. As many bytes go in as come out, so the string keeps
  // its capacity + 1 bytes and the guard stays at index `capacity`.
  buffer.replace(0, text.size() + 1, text.c_str(), text.size() + 1);
  std::string scratch(capacity, '\0');
  *complete = ReplaceAll(&buffer[0], capacity, needle.c_str(), replacement.c_str(),
                         &scratch[0], scratch.size());
  EXPECT_EQ('#', buffer[capacity]) << "written past the capacity";
  // Built from the C string, so the '#' filling left behind the terminating zero does not count as
  // result.
  return std::string(buffer.c_str());
}

// The capacity counts the terminating zero, so four bytes hold three letters. The number returned
// is that of the letters written, not of those offered: "abcdef" gives 3.
TEST(TextOpsTest, CopiesAreCutAtTheCapacity) {
  char out[4];
  EXPECT_EQ(2u, CopyText(out, sizeof out, "ef"));
  EXPECT_STREQ("ef", out);
  EXPECT_EQ(3u, CopyText(out, sizeof out, "abcdef"));  // cut at the capacity
  EXPECT_STREQ("abc", out);
  // The source is the tail "ef" of the literal, its length given by hand. With length 0, as below,
  // the copy still writes the terminating zero, which clears the "ef" left from before.
  EXPECT_EQ(2u, CopyBytes(out, sizeof out, "abcdef" + 4, 2));
  EXPECT_STREQ("ef", out);
  EXPECT_EQ(0u, CopyBytes(out, sizeof out, "abc" + 3, 0));
  EXPECT_STREQ("", out);
  char one[1];
  EXPECT_EQ(0u, CopyText(one, sizeof one, "abc"));  // room for the zero only
  EXPECT_STREQ("", one);
}

TEST(TextOpsTest, TextBuilderStopsAtItsFirstCut) {
  // Capacity 8 leaves 7 characters: "abc" takes three, so of "defghij" only "defg" goes in.
  std::string buffer(8 + 1, '#');  // one guard byte past the capacity
  TextBuilder text(&buffer[0], 8);
  EXPECT_STREQ("", text.text());
  EXPECT_TRUE(text.Append("abc"));
  EXPECT_FALSE(text.Append("defghij"));  // cut to the 7 characters that fit
  EXPECT_TRUE(text.cut());
  EXPECT_EQ(0u, text.Room());
  // After the cut even an empty append reports false, so a caller may check only its last append.
  EXPECT_FALSE(text.Append(""));
  EXPECT_STREQ("abcdefg", text.text());
  EXPECT_EQ(7u, text.length());
  EXPECT_EQ('#', buffer[8]);

  // A cut never leaves half of a "%b" or "%l"; nothing follows the cut,
  // although one character would still fit.
  struct Case {
    const char* piece;
    const char* kept;
  } cases[] = {{"abcd%b", "abcd"}, {"abcd%l", "abcd"}, {"abcd%x", "abcd%"}, {"ab%bcd", "ab%bc"}};
  for (const Case& c : cases) {
    // Six bytes hold five characters. "abcd%b" cut at five would end in a lone "%", so that goes
    // too and four remain; "abcd%x" keeps its "%", as "%x" is no mark, and "ab%bcd" has its mark
    // whole before the cut.
    char marks[6];
    TextBuilder m(marks, sizeof marks);
    EXPECT_FALSE(m.AppendWholeMarks(c.piece)) << c.piece;
    EXPECT_FALSE(m.AppendWholeMarks("x")) << c.piece;
    EXPECT_STREQ(c.kept, m.text()) << c.piece;
  }
}

// ReadFixedDigits wants a digit at each of the `count` places and gives -1 otherwise, signs and
// blanks included. What follows those places does not matter: "2026x" with count 4 is 2026.
TEST(TextOpsTest, FixedDigits) {
  struct Case {
    const char* text;
    int count;
    long value;
  } cases[] = {
      {"07", 2, 7},        {"2026x", 4, 2026},   {"999999999", 9, 999999999},
      {"0", 1, 0},         {"7a", 2, -1},        {"-1", 2, -1},
      {" 12", 3, -1},      {"1", 2, -1},  // the terminating zero is no digit
      {"\xb2" "1", 2, -1},  // a superscript two of Windows-1252
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, ReadFixedDigits(c.text, c.count)) << c.text;
}

// ReadDecimalInRange stops at the first character that is no digit, or at `max_length`. A value
// past the ceiling becomes the ceiling, while its digits are still counted: "101" under 100 gives
// 100 and 3 digits. A digit count of 0 tells "no number" from a real 0.
TEST(TextOpsTest, DecimalInRange) {
  struct Case {
    const char* text;
    size_t max_length;
    long ceiling;
    long value;
    size_t digits;
  } cases[] = {
      {"", SIZE_MAX, 100, 0, 0},
      {"x1", SIZE_MAX, 100, 0, 0},
      {"42 rest", SIZE_MAX, 100, 42, 2},
      {"100", SIZE_MAX, 100, 100, 3},   // at the ceiling
      {"101", SIZE_MAX, 100, 100, 3},   // one past it
      {"0000000000000000000007", SIZE_MAX, 100, 7, 22},
      {"99999999999999999999", SIZE_MAX, 2147483647L, 2147483647L, 20},
      {"2147483647", SIZE_MAX, 2147483647L, 2147483647L, 10},
      {"2147483648", SIZE_MAX, 2147483647L, 2147483647L, 10},
      {"65535:", SIZE_MAX, 99999, 65535, 5},
      {"1234", 2, 99999, 12, 2},        // within the characters looked at only
      {"1234", 0, 99999, 0, 0},
      {"5", SIZE_MAX, 0, 0, 1},
  };
  for (const Case& c : cases) {
    // Starts at a count that no case expects, so a call that leaves it unset fails, also where no
    // digit is read.
    size_t digits = 99;
    EXPECT_EQ(c.value, ReadDecimalInRange(c.text, c.max_length, c.ceiling, &digits)) << c.text;
    EXPECT_EQ(c.digits, digits) << c.text;
  }
}

// Traced for two cases: "&amp;amp;" becomes "&" + "amp;", which is "&amp;" again and so ends as
// "&"; in "aabcbc" taking out the middle "abc" joins "a" and "bc" into another one, and nothing
// remains.
TEST(TextOpsTest, ReplaceAllKnownCases) {
  struct Case {
    const char* text;
    const char* needle;
    const char* replacement;
    const char* expected;
    const char* note;
  };
  const Case cases[] = {
      {"&amp;amp;", "&amp;", "&", "&", "replacement completes a new occurrence"},
      {"&amp;amp;amp;x", "&amp;", "&", "&x", "completes twice"},
      {"aaa", "aa", "a", "a", "overlapping occurrences"},
      {"xyz", "q", "r", "xyz", "no occurrence"},
      {"[aika] [aika]", "[aika]", "", " ", "empty replacement"},
      {"aabcbc", "abc", "", "", "a new occurrence across an empty replacement"},
      {"[ohjelma]", "[ohjelma]", "a [ohjelma] b", "a [ohjelma] b",
       "replacement holds the needle: once"},
      {"x[o]y[o]", "[o]", "[o][o]", "x[o][o]y[o][o]", "holds the needle, left to right"},
      {"<td class=\"first\">a<td class=\"first\">", "<td class=\"first\">", "<aloitussolu>",
       "<aloitussolu>a<aloitussolu>", "cell opening"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    bool complete = false;
    // Capacity 64 is above the length of each text and result here, so `complete` must be true.
    EXPECT_EQ(c.expected, Ours(c.text, c.needle, c.replacement, 64, &complete));
    EXPECT_TRUE(complete);
  }
}

TEST(TextOpsTest, ReplaceAllMatchesRestartVersionOnRandomTexts) {
  std::mt19937 random(20080302);
  // Four letters only, so that needles of one to four letters turn up often, also across the edges
  // of a replacement.
  const std::string alphabet = "ab&;";
  auto word = [&](size_t min, size_t max) {
    size_t n = std::uniform_int_distribution<size_t>(min, max)(random);
    std::string w;
    for (size_t i = 0; i < n; ++i)
      w += alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(random)];
    return w;
  };
  int compared = 0, once = 0;
  for (int round = 0; round < 60000; ++round) {
    // Mostly short texts; every tenth a long one, where whole runs of text
    // lie between occurrences.
    std::string text = round % 10 == 0 ? word(100, 400) : word(0, 40);
    // At least one letter, so the needle is never empty; the replacement may be.
    std::string needle = word(1, 4);
    std::string replacement = word(0, 6);
    // Make completing replacements common: a replacement that is a
    // piece of the needle, as "&" in "&amp;".
    if (round % 3 == 0 && needle.size() > 1) replacement = needle.substr(0, 1 + round % (needle.size() - 1));
    bool complete = false;
    std::string ours = Ours(text, needle, replacement, 4096, &complete);
    // With the needle inside its replacement, restarting would find it again for ever, so these
    // rounds are held against ReplaceEachOnce. At most 400 letters become at most 6 each, 2400 in
    // all, so the capacity of 4096 does not cut them.
    if (replacement.find(needle) != std::string::npos) {
      ASSERT_EQ(ReplaceEachOnce(text, needle, replacement), ours)
          << text << " | " << needle << " | " << replacement;
      ++once;
      continue;
    }
    std::string expected = text;
    // A replacement without the needle in it can still rewrite for ever: "ab" to "bbaa" turns
    // "abb" into "bbaab", then "bbabbaa", which holds "abb" again. Such rounds have no result to
    // compare.
    if (!RestartReplaceAll(&expected, needle, replacement, 2000)) continue;
    // 4095 characters and the zero fill the capacity; a longer result would be cut in `ours` only.
    if (expected.size() > 4095) continue;
    ASSERT_EQ(expected, ours) << text << " | " << needle << " | " << replacement;
    ASSERT_TRUE(complete);
    ++compared;
  }
  // The rounds skipped above pass silently, so these floors make sure that enough were really
  // compared.
  EXPECT_GT(compared, 30000);
  EXPECT_GT(once, 1000);
}

TEST(TextOpsTest, ReplaceAllMatchesRestartVersionOnAPage) {
  std::vector<std::vector<refresh_test::Programme>> columns(5);
  // The text holds "&amp;amp;", so replacing "&amp;" by "&" leaves a new "&amp;" to be replaced in
  // its turn.
  for (int c = 0; c < 5; ++c)
    for (int i = 0; i < 12; ++i)
      columns[c].push_back({"1" + std::to_string(c) + ".0" + std::to_string(i % 10),
                            "Ohjelma &amp;amp; " + std::to_string(i), "/o/" + std::to_string(i)});
  refresh_test::PageShape shape;
  shape.table_rows = 4;
  const std::string page = refresh_test::ListingPage(columns, shape);
  const char* const needles[] = {"<td class=\"\">", "<span class=\"", "</div>\n<div", "&amp;",
                                 "\n"};
  const char* const replacements[] = {"<aloitussolu>", "", "&", "</div><", "amp;"};
  for (const char* needle : needles)
    for (const char* replacement : replacements) {
      std::string expected = page;
      if (std::string(replacement).find(needle) != std::string::npos) continue;
      ASSERT_TRUE(RestartReplaceAll(&expected, needle, replacement, 100000));
      bool complete = false;
      // Twice the page's size leaves room for growth, as when each one-byte "\n" becomes the 13
      // bytes of "<aloitussolu>". `complete` is not checked, but a cut would show as a difference.
      EXPECT_EQ(expected, Ours(page, needle, replacement, page.size() * 2, &complete))
          << needle << " -> " << replacement;
    }
}

TEST(TextOpsTest, ReplaceAllCutsAtTheCapacity) {
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    std::string text(std::uniform_int_distribution<int>(0, 30)(random), 'a');
    size_t capacity = std::uniform_int_distribution<size_t>(1, 40)(random);
    // Leaves room for the terminating zero, as Ours needs; at capacity 1 the text is empty.
    text = text.substr(0, capacity - 1);
    bool complete = false;
    std::string ours = Ours(text, "a", "bb", capacity, &complete);
    std::string full(2 * text.size(), 'b');
    ASSERT_LE(ours.size(), capacity - 1);
    // Each "a" becomes two letters, so the result fits when twice the length is at most capacity -
    // 1. With capacity 5, "aa" gives 4 letters and is complete, while "aaa" would need 6 and is
    // cut.
    EXPECT_EQ(full.size() <= capacity - 1, complete);
    // A cut result must be the beginning of the full one, with no "a" left in it. Its exact length
    // is left open, up to capacity - 1.
    EXPECT_EQ(full.substr(0, ours.size()), ours);
  }
}

}  // namespace
}  // namespace ruutix
