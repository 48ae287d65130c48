/*
 * Keeps the values in a map in memory, and every set writes the whole map out again as a REGEDIT4
 * file and points PLUGIN_REGISTRY at it. The setters differ only in how they encode the text after
 * '='; setting the same key and name again replaces the earlier value. Clearing undoes all three:
 * map, file and variable.
 */
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <map>
#include <string>

#include "tests/support/registry_fixture.h"

namespace test_support {
namespace {

// key -> (value name -> the text after '=' in the .reg file)
std::map<std::string, std::map<std::string, std::string>>& Entries() {
  static std::map<std::string, std::map<std::string, std::string>> entries;
  return entries;
}

std::string FilePath() {
  // Worked out once, so a later change of TMPDIR does not move the file; the process id keeps test
  // programs running side by side apart.
  static std::string path = [] {
    const char* tmp = getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/plugin-test-" +
           std::to_string(getpid()) + ".reg";
  }();
  return path;
}

std::string Quote(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    // A value C:\a is written as "C:\\a".
    if (c == '\\' || c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

void Write() {
  FILE* file = fopen(FilePath().c_str(), "wb");
  fputs("REGEDIT4\n", file);
  for (const auto& key : Entries()) {
    fprintf(file, "\n[HKEY_CURRENT_USER\\%s]\n", key.first.c_str());
    for (const auto& value : key.second)
      fprintf(file, "%s=%s\n", Quote(value.first).c_str(), value.second.c_str());
  }
  fclose(file);
  setenv("PLUGIN_REGISTRY", FilePath().c_str(), 1);
}

}  // namespace

void ClearTestRegistry() {
  Entries().clear();
  unlink(FilePath().c_str());
  unsetenv("PLUGIN_REGISTRY");
}

void SetRegistryString(const std::string& key, const std::string& name,
                       const std::string& value) {
  Entries()[key][name] = Quote(value);
  Write();
}

void SetRegistryExpandString(const std::string& key, const std::string& name,
                             const std::string& value) {
  std::string hex = "hex(2):";
  char byte[4];
  // Unsigned, so that a byte from 0x80 up prints as two digits and fits the buffer. "A" gives
  // hex(2):41,00, with the 00 as terminator.
  for (unsigned char c : value) {
    snprintf(byte, sizeof byte, "%02x,", c);
    hex += byte;
  }
  Entries()[key][name] = hex + "00";
  Write();
}

void SetRegistryMultiString(const std::string& key, const std::string& name,
                            const std::vector<std::string>& texts) {
  std::string hex = "hex(7):";
  char byte[4];
  for (const std::string& text : texts) {
    for (unsigned char c : text) {
      snprintf(byte, sizeof byte, "%02x,", c);
      hex += byte;
    }
    hex += "00,";
  }
  // Each text has its own 00 and this one ends the list: "a" and "b" give hex(7):61,00,62,00,00.
  Entries()[key][name] = hex + "00";
  Write();
}

void SetRegistryDword(const std::string& key, const std::string& name, unsigned value) {
  char text[32];
  snprintf(text, sizeof text, "dword:%08x", value);
  Entries()[key][name] = text;
  Write();
}

}  // namespace test_support
