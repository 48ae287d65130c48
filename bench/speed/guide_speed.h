// The speed table's guide rows: a refresh from a generated guide of about
// 50 MB (100 channels, 8 days) against expat's bare parse of the same bytes
// (handlers that do nothing), and the refresh's peak memory beside the
// memory in use before it.
#pragma once

#include <string>
#include <vector>

namespace speed {

struct GuideFigure {
  std::string what;
  double aim;  // 0: the row only informs
  double measured;
  const char* format;
  double lowest = 0, highest = 0;  // over the rounds; both 0 for a single reading
};

// Writes the guide into `folder`, measures, and gives the rows; empty (with
// a message on stderr) when the measuring failed.
std::vector<GuideFigure> MeasureGuideRefresh(const std::string& folder, int rounds);

}  // namespace speed
