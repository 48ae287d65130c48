/*
 * Gives each test a listing of its own and drives its formatter and progress meter directly, at
 * clock times the test passes in. A test fills the settings and records first, then calls CallAt,
 * PassAt or ProgressAt, which all work on the one listing_.
 */
#include "tests/format/format_fixture.h"

#include "ruutix/listing/channels.h"
#include "ruutix/text/bounded_text.h"

namespace format_test {

void FormatFixture::SetUp() { listing_ = test_support::MakeListing("127.0.0.1:18080"); }

void FormatFixture::UsePath(const std::string& path) {
  // The whole instance is replaced, so settings and records set earlier are lost.
  listing_ = test_support::MakeListing("127.0.0.1:18080", path);
}

void FormatFixture::SetListing(const std::string& layout, const std::string& row_count,
                               const std::string& file_output,
                               const std::string& row_template) {
  using namespace ruutix;
  ListingSettings& s = listing_->settings;
  CopyText(s.layout, kLayoutBytes, layout.c_str());
  CopyText(s.row_count, kRowCountBytes, row_count.c_str());
  CopyText(s.file_output, kFileOutputBytes, file_output.c_str());
  CopyText(s.row_template, kRowTemplateBytes, row_template.c_str());
  // Reads the layout just copied, so it must come after that CopyText.
  s.channels = SelectChannels(s.layout);
}

void FormatFixture::SetRecord(int position, const std::string& record) {
  listing_->records.record[position] = record;
}

std::string FormatFixture::CallAt(const TestTime& t) {
  return listing_->format.FormatIfDue(listing_->settings, &listing_->records, t, 0,
                                      &listing_->output_file);
}

std::string FormatFixture::PassAt(const TestTime& t) {
  // Without this, a second pass in the same minute could be skipped as not due.
  listing_->format.ForgetLastMinute();
  return CallAt(t);
}

std::string FormatFixture::ProgressAt(const char* tag, const TestTime& t) {
  return listing_->progress.Answer(listing_->records, tag, t, 0);
}

// Looks at every channel position, in the layout or not. When the flags are mixed, both this and
// NoneReady are false.
bool FormatFixture::AllReady() const {
  for (int p = 0; p < ruutix::kChannelPositions; ++p)
    if (listing_->records.ready[p].load() != 1) return false;
  return true;
}

bool FormatFixture::NoneReady() const {
  for (int p = 0; p < ruutix::kChannelPositions; ++p)
    if (listing_->records.ready[p].load() != 0) return false;
  return true;
}

}  // namespace format_test
