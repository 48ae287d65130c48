// The texts the library answers in: fixed-capacity buffers of the calling
// thread's own (trivially destroyed, so a thread's end and the library's
// unload need nothing of them).
#pragma once

#include <stddef.h>

#include <initializer_list>

namespace kalendo {

// A host path may be as long as Windows allows any path (32,767
// characters); the answers that hold one have room for it.
const size_t kPathAnswerBytes = 32768;

// Writes `parts` one after another into `out`, of `capacity` bytes, and
// returns `out`. When they do not fit whole, `out` is the empty text: a
// cut answer would name another path or lose its last names.
const char* JoinAnswer(char* out, size_t capacity, std::initializer_list<const char*> parts);

}  // namespace kalendo
