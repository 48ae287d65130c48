/*
 * Turns digit characters into numbers by accumulating from the left, either rejecting a non-digit
 * or stopping at it.
 */
#include "ruutix/text/decimal_digits.h"

namespace ruutix {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

long ReadFixedDigits(const char* text, int count) {
  long value = 0;
  for (int i = 0; i < count; ++i) {
    if (!IsDigit(text[i])) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

long ReadDecimalInRange(const char* text, size_t max_length, long ceiling, size_t* digit_count) {
  long value = 0;  // [0, ceiling]
  size_t i = 0;
  for (; i < max_length && IsDigit(text[i]); ++i) {
    int digit = text[i] - '0';
    // Tests before multiplying, so the product cannot overflow. With ceiling 255, 25 then 6 gives
    // 255, and further digits keep it there.
    value = value < ceiling / 10 || (value == ceiling / 10 && digit <= ceiling % 10)
                ? value * 10 + digit
                : ceiling;
  }
  if (digit_count) *digit_count = i;
  return value;
}

}  // namespace ruutix
