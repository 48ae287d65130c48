// Stands in for pythonw.exe when the package test runs listings-site.cmd
// under Wine: writes each argument it was given on a line of its own into
// the file named by PYTHONW_STUB_OUT, so the test sees what the command
// file would have started.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const char* out = std::getenv("PYTHONW_STUB_OUT");
  if (out == nullptr) return 2;
  std::FILE* f = std::fopen(out, "wb");
  if (f == nullptr) return 3;
  for (int i = 1; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
  return std::fclose(f) == 0 ? 0 : 3;
}
