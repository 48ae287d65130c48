// The rows shown for one channel: the current row and those after it.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string_view>

#include "ruutix/format/record_rows.h"

namespace ruutix {

struct GatheredTimes {
  int32_t start_time;  // time of the row in the first place shown
  int32_t end_time;    // time of the row in the second place, or after the first
};

// Writes the texts of `count` places from `current` on into `out` (a buffer
// of `capacity` bytes, cut there). A row whose text equals the text shown
// before it is a repeat and refills the place before; once the
// after-sentinel is reached its text fills every place left. A count of 0
// or less gathers nothing and gives the after-sentinel's time for both.
GatheredTimes GatherRows(std::string_view record, const RecordRow& current, long count,
                         char* out, size_t capacity);

}  // namespace ruutix
