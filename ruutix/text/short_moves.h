// Byte moves that take no call up to 64 bytes: a row's pieces and values
// and a short text's tails mostly are that short, and a call costs more
// than the move.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

namespace ruutix {

namespace short_moves {

// Sixteen and thirty-two bytes, each copied as one.
struct Sixteen {
  char bytes[16];
};
struct ThirtyTwo {
  char bytes[32];
};

// Moves the n bytes at `from` (sizeof(Word) <= n <= twice that) to `to`,
// which may overlap them, as a first and a last word that may overlap: both
// are read before either is written.
template <typename Word>
inline void MoveEnds(char* to, const char* from, size_t n) {
  Word first, last;
  memcpy(&first, from, sizeof first);
  memcpy(&last, from + n - sizeof last, sizeof last);
  memcpy(to, &first, sizeof first);
  memcpy(to + n - sizeof last, &last, sizeof last);
}

}  // namespace short_moves

// memmove of the n bytes at `from` to `to` (they may overlap).
inline void MoveBytes(char* to, const char* from, size_t n) {
  using namespace short_moves;
  if (n > 64) {
    memmove(to, from, n);
  } else if (n >= 32) {
    MoveEnds<ThirtyTwo>(to, from, n);
  } else if (n >= 16) {
    MoveEnds<Sixteen>(to, from, n);
  } else if (n >= 8) {
    MoveEnds<uint64_t>(to, from, n);
  } else if (n >= 4) {
    MoveEnds<uint32_t>(to, from, n);
  } else if (n > 0) {
    // One to three bytes: the first, the middle and the last.
    const char a = from[0], b = from[n / 2], c = from[n - 1];
    to[0] = a;
    to[n / 2] = b;
    to[n - 1] = c;
  }
}

}  // namespace ruutix
