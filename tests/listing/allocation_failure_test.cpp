// No memory in the middle of a refresh, in each mode: an operator new that
// fails at its n-th call while a refresh runs, for every n up to a refresh
// that needs no more. Each failed refresh must keep the records held from
// the one before and come again 15 minutes later; none may crash.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <new>
#include <string>

#include "tests/site/page_fixture.h"
#include "tests/support/ruutix_listing.h"

// The replacement below pairs malloc with free; GCC, seeing the pointers of
// inlined new-expressions reach it, would warn of a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {

// The allocation that fails, counted from the arming; 0: none fails.
size_t g_fail_at = 0;
size_t g_allocations = 0;
bool g_failed = false;

}  // namespace

void* operator new(size_t size) {
  if (g_fail_at != 0 && ++g_allocations == g_fail_at) {
    g_failed = true;
    throw std::bad_alloc();
  }
  void* p = malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  return p;
}
void* operator new[](size_t size) { return operator new(size); }
// The nothrow forms (a sort's spare buffer) fail the same way.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
// Every delete pairs with the malloc above (the sanitizers check the pairs).
void operator delete(void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete[](void* p, size_t) noexcept { free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { free(p); }

namespace {

using refresh_test::ListingPage;
using refresh_test::Programme;

const char kHost[] = "site.test";
// 2 March 2008 16:00 UTC as a file time; the listing's local time 21:00.
uint64_t TestUtc(void*) { return 128489472000000000ULL; }
platform::LocalDateTime TestLocal(void*) { return {2008, 3, 2, 21, 0, 0}; }

// The site's evening in a zone five hours east, so that the programme of
// 21:00 there is on air at the test's 16:00 UTC.
std::string GuideOf(const char* title) {
  std::string guide =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n"
      "<channel id=\"YleTV1.fi@SD\"><display-name>Yle TV1</display-name></channel>\n";
  for (int hour = 18; hour < 24; ++hour) {
    char line[256];
    snprintf(line, sizeof line,
             "<programme start=\"20080302%02d0000 +0500\" stop=\"20080302%02d3000 +0500\" "
             "channel=\"YleTV1.fi@SD\"><title lang=\"fi\">%s %d</title></programme>\n",
             hour, hour, title, hour);
    guide += line;
  }
  return guide + "</tv>\n";
}

void WriteFile(const std::string& path, const std::string& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(nullptr, f);
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

struct Mode {
  const char* name;
  const char* layout;
  bool guide;
};

class AllocationFailureTest : public ::testing::TestWithParam<Mode> {
 protected:
  // The source's content: "old" before, "new" after.
  void Serve(const char* title) {
    if (GetParam().guide) {
      WriteFile(guide_path_, GuideOf(title));
      return;
    }
    std::vector<Programme> column;
    for (int hour = 18; hour < 24; ++hour)
      column.push_back({std::to_string(hour) + ".00", std::string(title) + " " +
                                                        std::to_string(hour), "/o"});
    source_.pages[refresh_test::CurrentUrl(kHost, 8)] = ListingPage({column});
    source_.pages[refresh_test::NextUrl(kHost, 8, "2008-03-03")] = ListingPage({column});
  }

  std::unique_ptr<test_support::RuutixListing> Load() {
    auto listing = test_support::MakeListing(kHost);
    listing->clock = {&TestUtc, &TestLocal, nullptr};
    listing->fetcher = refresh_test::FetcherOf(&source_);
    if (GetParam().guide) {
      ruutix::ChannelMap map;
      const char line[] = "[yle1]\tYleTV1.fi\n";
      EXPECT_TRUE(map.Read(line, sizeof line - 1));
      listing->UseGuide(guide_path_.c_str(), map, true);
    }
    return listing;
  }

  const std::string guide_path_ = testing::TempDir() + "allocation_failure_guide.xml";
  refresh_test::PageSource source_;
};

// The records of every slot.
struct Records {
  std::string record[ruutix::kSlotCount];
  explicit Records(const ruutix::ChannelRecords& records) {
    for (int p = 0; p < ruutix::kSlotCount; ++p) record[p] = records.record[p];
  }
  bool operator==(const Records& other) const {
    for (int p = 0; p < ruutix::kSlotCount; ++p)
      if (record[p] != other.record[p]) return false;
    return true;
  }
};

TEST_P(AllocationFailureTest, EveryAllocationOfARefreshFailingInTurn) {
  const char* layout = GetParam().layout;
  // What the refresh gives when nothing fails.
  Serve("new");
  auto clean = Load();
  clean->RefreshIfDue("3", "e", "e", "", layout);
  const Records fresh(clean->records);
  ASSERT_NE(std::string::npos, fresh.record[clean->records.tags.SlotOfTag(layout)].find("new 2"))
      << fresh.record[clean->records.tags.SlotOfTag(layout)];

  size_t n = 1;
  size_t failed_refreshes = 0;
  for (;; ++n) {
    Serve("old");
    auto listing = Load();
    const std::string held = listing->Run("3", "e", "e", "", layout);
    ASSERT_NE(std::string::npos, held.find("old 2")) << held;
    const Records held_records(listing->records);

    Serve("new");
    listing->refresh_gate.MakeDue();
    g_allocations = 0;
    g_failed = false;
    g_fail_at = n;
    listing->RefreshIfDue("3", "e", "e", "", layout);
    g_fail_at = 0;
    if (!g_failed) break;  // past the refresh's last allocation
    // Either the refresh failed and kept what it held, or the failure was
    // one the library works round (a sort's spare buffer) and it is whole.
    if (listing->refresh_gate.interval_minutes() == 15) {
      ++failed_refreshes;
      ASSERT_TRUE(held_records == Records(listing->records)) << "allocation " << n;
      listing->format.ForgetLastMinute();
      EXPECT_EQ(held, listing->Run("3", "e", "e", "", layout)) << "allocation " << n;
    } else {
      EXPECT_EQ(360, listing->refresh_gate.interval_minutes()) << "allocation " << n;
      ASSERT_TRUE(fresh == Records(listing->records)) << "allocation " << n;
    }
  }
  EXPECT_GT(failed_refreshes, 0u);
  printf("%s: %zu allocations in a refresh, each failed in turn: %zu refreshes failed\n",
         GetParam().name, n - 1, failed_refreshes);
}

INSTANTIATE_TEST_SUITE_P(BothModes, AllocationFailureTest,
                         ::testing::Values(Mode{"site", "[canal+hd]", false},
                                           Mode{"guide", "[yle1]", true}),
                         [](const testing::TestParamInfo<Mode>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
