// A Ruutix instance of the test's own at a test time, with the settings and
// records a refresh would leave set directly.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/clock.h"
#include "tests/support/ruutix_listing.h"

namespace format_test {

// year, month, day, hour, minute, second
using TestTime = platform::LocalDateTime;

class FormatFixture : public ::testing::Test {
 protected:
  void SetUp() override;

  // A new instance whose output file is `path` (before any settings or
  // records are set).
  void UsePath(const std::string& path);

  // The listing settings, with the channels selected from the layout as a
  // refresh selects them.
  void SetListing(const std::string& layout, const std::string& row_count = "3",
                  const std::string& file_output = "e",
                  const std::string& row_template = "[aika] [ohjelma]%b");
  void SetRecord(int position, const std::string& record);

  // One call of the stage at the given time; returns the text shown.
  std::string CallAt(const TestTime& t);
  // The same, as the first call of its minute.
  std::string PassAt(const TestTime& t);
  // ProgressBar(tag) at the given time.
  std::string ProgressAt(const char* tag, const TestTime& t);

  bool AllReady() const;
  bool NoneReady() const;

  std::unique_ptr<test_support::RuutixListing> listing_;
  ruutix::ChannelRecords& records() { return listing_->records; }
};

}  // namespace format_test
