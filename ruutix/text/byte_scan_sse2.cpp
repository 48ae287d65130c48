#include <emmintrin.h>
#include <string.h>

#include "ruutix/text/byte_scan.h"

namespace ruutix {

namespace {

__m128i Load(const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

unsigned Mask(__m128i bytes) { return static_cast<unsigned>(_mm_movemask_epi8(bytes)); }

// The sixteen starts from `at` whose first and last bytes are the needle's.
__m128i EndsMatch(const char* at, size_t n, __m128i first, __m128i last) {
  return _mm_and_si128(_mm_cmpeq_epi8(Load(at), first), _mm_cmpeq_epi8(Load(at + n - 1), last));
}

// The first start at `at` + a bit of `candidates` that holds the whole
// needle; null for none.
const char* FirstWhole(const char* at, unsigned candidates, const char* needle, size_t n) {
  for (; candidates != 0; candidates &= candidates - 1) {
    const char* start = at + __builtin_ctz(candidates);
    if (memcmp(start + 1, needle + 1, n - 2) == 0) return start;
  }
  return nullptr;
}

}  // namespace

const char* FindBytes(const char* from, const char* end, const char* needle, size_t n,
                      size_t anchor) {
  static_cast<void>(anchor);
  if (from > end || static_cast<size_t>(end - from) < n) return nullptr;
  if (n == 1) return static_cast<const char*>(memchr(from, needle[0], static_cast<size_t>(end - from)));
  const char* const last_start = end - n;
  if (last_start - from < 15) {
    // Fewer than sixteen starts: one by one.
    for (const char* at = from; at <= last_start; ++at)
      if (at[0] == needle[0] && at[n - 1] == needle[n - 1] && memcmp(at, needle, n) == 0)
        return at;
    return nullptr;
  }
  const __m128i first = _mm_set1_epi8(needle[0]);
  const __m128i last = _mm_set1_epi8(needle[n - 1]);
  const char* p = from;
  // Thirty-two starts a step; only those whose ends match are compared.
  for (; last_start - p >= 31; p += 32) {
    const __m128i low = EndsMatch(p, n, first, last), high = EndsMatch(p + 16, n, first, last);
    if (Mask(_mm_or_si128(low, high)) == 0) continue;
    if (const char* start = FirstWhole(p, Mask(low) | Mask(high) << 16, needle, n)) return start;
  }
  if (last_start - p >= 15) {
    if (const char* start = FirstWhole(p, Mask(EndsMatch(p, n, first, last)), needle, n))
      return start;
    p += 16;
  }
  // The last sixteen starts, some tried already: they fail again.
  if (p <= last_start) {
    const char* at = last_start - 15;
    return FirstWhole(at, Mask(EndsMatch(at, n, first, last)), needle, n);
  }
  return nullptr;
}

const char* FindByteBeforeEither(const char* from, const char* end, char byte, char next,
                                 char other_next) {
  const __m128i wanted = _mm_set1_epi8(byte);
  const __m128i one = _mm_set1_epi8(next), other = _mm_set1_epi8(other_next);
  auto starts_at = [&](const char* at) {
    const __m128i following = Load(at + 1);
    return _mm_and_si128(_mm_cmpeq_epi8(Load(at), wanted),
                         _mm_or_si128(_mm_cmpeq_epi8(following, one),
                                      _mm_cmpeq_epi8(following, other)));
  };
  // Thirty-two places a step (then sixteen), then one by one.
  for (; end - from >= 32; from += 32) {
    const __m128i low = starts_at(from), high = starts_at(from + 16);
    if (Mask(_mm_or_si128(low, high)) == 0) continue;
    return from + __builtin_ctz(Mask(low) | Mask(high) << 16);
  }
  if (end - from >= 16) {
    if (unsigned found = Mask(starts_at(from))) return from + __builtin_ctz(found);
    from += 16;
  }
  for (; from < end; ++from)
    if (from[0] == byte && (from[1] == next || from[1] == other_next)) return from;
  return nullptr;
}

}  // namespace ruutix
