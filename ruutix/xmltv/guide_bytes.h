// A guide's XML bytes from its raw source: unpacked when the source begins
// with gzip's two magic bytes (whatever its name), and failed once more
// than kGuideByteLimit bytes of XML have come (then *too_large, when given,
// is set). Zero bytes after the last gzip member are padding, as gzip
// itself reads them.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <memory>

#include "platform/byte_source.h"

namespace ruutix {

const uint64_t kGuideByteLimit = uint64_t{512} << 20;

std::unique_ptr<platform::ByteSource> OpenGuideBytes(std::unique_ptr<platform::ByteSource> raw,
                                                     uint64_t limit = kGuideByteLimit,
                                                     bool* too_large = nullptr);

}  // namespace ruutix
