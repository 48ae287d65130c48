/*
 * Formats counts and setting texts for output lines, and writes each line to stdout.
 */
#include "host/describe_lines.h"

#include <stdio.h>

#include "host/display_text.h"

void PrintLine(const std::string& line, bool show) {
  std::string bytes = show ? Cp1252ToUtf8(line) : line;
  fwrite(bytes.data(), 1, bytes.size(), stdout);
  fputc('\n', stdout);
}

std::string Number(size_t n) { return std::to_string(static_cast<unsigned long>(n)); }

std::string OneLine(std::string text) {
  // Without the cast, bytes from 0x80 up could compare negative and become "?".
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text;
}
