// Reading decimal digits out of bytes that may hold anything: a run of
// fixed length, or a run of any length whose value is held to a ceiling.
// Neither reads past the first character that is not a digit, so neither
// reads past a terminating zero.
#pragma once

#include <stddef.h>

namespace ruutix {

// The value of the `count` characters at `text` (count in [1, 9]) when all
// of them are digits, so in [0, 10^count - 1]; -1 when any is not.
long ReadFixedDigits(const char* text, int count);

// The value of the digits that start `text`, up to the first other
// character or `max_length` characters, in [0, ceiling] (ceiling >= 0): a
// larger number gives `ceiling` instead of overflowing. No digits give 0.
// `digit_count`, when not null, gets how many digits there were.
long ReadDecimalInRange(const char* text, size_t max_length, long ceiling,
                        size_t* digit_count = nullptr);

}  // namespace ruutix
