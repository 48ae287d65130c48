// The channel table: positions, pages, columns and tag lookup.
#include <gtest/gtest.h>

#include <string.h>

#include "ruutix/listing/channels.h"

namespace ruutix {
namespace {

TEST(ChannelTable, CountsAddUpAndPositionZeroIsEmpty) {
  int total = 0;
  for (int i = 0; i < kPageCount; ++i) {
    EXPECT_GE(kPageChannelCounts[i], 1);
    EXPECT_LE(kPageChannelCounts[i], kMaxChannelsPerPage);
    total += kPageChannelCounts[i];
  }
  EXPECT_EQ(109, total);
  EXPECT_STREQ("", kChannelTable[0]);
}

struct PlaceCase {
  int position;
  const char* tag;
  int site_page;
  int column;
};

TEST(ChannelTable, PlacesOfPositions) {
  const PlaceCase cases[] = {
      {1, "[yle1]", 1, 1},            // first of all
      {5, "[subtv]", 1, 5},           // last of a full page
      {6, "[yleteema]", 2, 1},        // next page starts at once
      {33, "[canal+hd]", 8, 1},       // the only channel of its page
      {34, "[urheilukanava]", 9, 1},  // after the one-channel page
      {62, "[subtvjuniori_miksi]", 15, 3},
      {63, "[bbcworld]", 16, 1},
      {71, "[tv4]", 17, 4},
      {79, "[tv4+]", 19, 2},
      {96, "[bbcworld]", 23, 2},
      {109, "[star]", 27, 3},         // last of all
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_STREQ(c.tag, kChannelTable[c.position]);
    PagePlace place = PlaceOfPosition(c.position);
    EXPECT_EQ(c.site_page, place.page_index + 1);
    EXPECT_EQ(c.column, place.column);
  }
}

TEST(ChannelTable, WalkMatchesCountsForEveryPosition) {
  // Every page holds the positions after the earlier pages, as many as its count.
  int position = 1;
  for (int page = 0; page < kPageCount; ++page) {
    for (int column = 1; column <= kPageChannelCounts[page]; ++column, ++position) {
      PagePlace place = PlaceOfPosition(position);
      EXPECT_EQ(page, place.page_index) << position;
      EXPECT_EQ(column, place.column) << position;
    }
  }
  EXPECT_EQ(110, position);
}

TEST(ChannelTable, TagLookup) {
  struct {
    const char* tag;
    int position;
  } cases[] = {
      {"[yle1]", 1},     {"[bbcworld]", 63},  // the doubled tag finds its first place
      {"[tv4]", 71},     {"[tv4+]", 79},      {"[tv4film]", 81},
      {"[YLE1]", 0},     // letter case matters
      {"", 0},           // position 0 is never searched
      {"[yle1", 0},      {"[foo]", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.position, PositionOfTag(c.tag)) << c.tag;
}

TEST(ChannelTable, TagsAreUniqueButForBbcWorld) {
  for (int a = 1; a <= kLastPosition; ++a)
    for (int b = a + 1; b <= kLastPosition; ++b)
      if (strcmp(kChannelTable[a], kChannelTable[b]) == 0) {
        EXPECT_EQ(63, a);
        EXPECT_EQ(96, b);
      }
}

}  // namespace
}  // namespace ruutix
