#include "ruutix/text/leading_decimal.h"

namespace ruutix {

long LeadingDecimal(const char* text, size_t max_length) {
  const long kLimit = 2147483647L;
  size_t i = 0;
  while (i < max_length && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < max_length && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  long value = 0;  // [0, kLimit]
  for (; i < max_length && text[i] >= '0' && text[i] <= '9'; ++i)
    value = value < kLimit / 10 || (value == kLimit / 10 && text[i] - '0' <= kLimit % 10)
                ? value * 10 + (text[i] - '0')
                : kLimit;
  return negative ? -value : value;
}

}  // namespace ruutix
