/*
 * Skips blanks and takes a sign, then leaves the digits and their clamping to ReadDecimalInRange;
 * " -12ab" gives -12.
 */
#include "ruutix/text/leading_decimal.h"

#include "ruutix/text/decimal_digits.h"

namespace ruutix {

long LeadingDecimal(const char* text, size_t max_length) {
  // Symmetric limit, so negating the value fits even a 32-bit long.
  const long kLimit = 2147483647L;
  size_t i = 0;
  while (i < max_length && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < max_length && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  long value = ReadDecimalInRange(text + i, max_length - i, kLimit);
  return negative ? -value : value;
}

}  // namespace ruutix
