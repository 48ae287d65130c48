// The lines of plughost's describe mode.
#ifndef HOST_DESCRIBE_LINES_H
#define HOST_DESCRIBE_LINES_H

#include <stddef.h>

#include <string>

// One line; with --show in UTF-8, as the call texts are (a path in a
// setting is Windows-1252 as the plug-in reads it).
void PrintLine(const std::string& line, bool show);
std::string Number(size_t n);
// A setting's text with its control bytes as "?", so that it stays one line.
std::string OneLine(std::string text);

#endif
