/*
 * Parses a bounded text in one forward scan; blanks and the sign use up max_length too, so " -45"
 * with max_length 3 gives -4.
 */
#include "ruutix/leading_decimal.h"

namespace ruutix {

long LeadingDecimal(const char* text, size_t max_length) {
  size_t i = 0;
  while (i < max_length && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < max_length && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  long value = 0;
  for (; i < max_length && text[i] >= '0' && text[i] <= '9'; ++i)
    value = value * 10 + (text[i] - '0');
  return negative ? -value : value;
}

}  // namespace ruutix
