// A loaded Ruutix state with a test clock, and the settings and records a
// refresh would leave, set directly.
#ifndef TESTS_FORMAT_FORMAT_FIXTURE_H
#define TESTS_FORMAT_FORMAT_FIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"

namespace format_test {

struct TestTime {
  int year, month, day, hour, minute, second;
};

void SetTestTime(const TestTime& t);

class FormatFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The listing settings, and Selected as the refresh sets it: every slot
  // whose tag occurs in the layout.
  void SetListing(const std::string& layout, const std::string& row_count = "3",
                  const std::string& file_output = "e",
                  const std::string& row_template = "[aika] [ohjelma]%b");
  void SetRecord(int position, const std::string& record);

  // One call of the stage at the given time; returns ResultText.
  std::string CallAt(const TestTime& t);
  // The same, as the first call of its minute.
  std::string PassAt(const TestTime& t);

  bool AllReady() const;
  bool NoneReady() const;
};

}  // namespace format_test

#endif
