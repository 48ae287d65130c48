// The plain ReplaceAll that the faster passes are checked against: search
// again from the start after every replacement. Slow (each step reads the
// text from its start) and plainly right.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

namespace test_support {

// Replaces the first occurrence of `needle` again and again until none is
// left. False when it made `max_steps` replacements with an occurrence
// still left (a rule set that rewrites for ever), or when the text grew
// past `max_length` on the way; then the text is where it stopped.
inline bool RestartReplaceAll(std::string* text, const std::string& needle,
                              const std::string& replacement, size_t max_steps,
                              size_t max_length = SIZE_MAX) {
  for (size_t step = 0; step < max_steps; ++step) {
    size_t at = text->find(needle);
    if (at == std::string::npos) return true;
    text->replace(at, needle.size(), replacement);
    if (text->size() > max_length) return false;
  }
  return text->find(needle) == std::string::npos;
}

// Each occurrence of the original text replaced once, left to right: what
// ReplaceAll does when the replacement holds the needle itself.
inline std::string ReplaceEachOnce(const std::string& text, const std::string& needle,
                                   const std::string& replacement) {
  std::string out;
  size_t from = 0;
  for (size_t at; (at = text.find(needle, from)) != std::string::npos; from = at + needle.size())
    out.append(text, from, at - from).append(replacement);
  return out.append(text, from, std::string::npos);
}

// ReplaceAll's whole rule without a capacity: the restart version, or each
// occurrence once when the replacement holds the needle. False where the
// restart version is (then the faster pass need not agree).
inline bool PlainReplaceAll(std::string* text, const std::string& needle,
                            const std::string& replacement, size_t max_steps = 100000) {
  if (replacement.find(needle) != std::string::npos) {
    *text = ReplaceEachOnce(*text, needle, replacement);
    return true;
  }
  return RestartReplaceAll(text, needle, replacement, max_steps);
}

}  // namespace test_support
