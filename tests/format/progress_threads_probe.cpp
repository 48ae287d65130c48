// progress_threads_probe LIBRARY TAG CALLS: loads the built Ruutix library,
// lays out the listing once, then calls ProgressBar(TAG) CALLS times on each
// of two threads at once while the main thread goes on calling
// RunMeInBackground, as a host that refreshes two meters on two threads
// does. Each answer is copied at once, as the host copies it, and must be a
// whole percentage ("  0" to "100"). Prints
//   calls N, not whole M, first 'TEXT'
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/dynamic_library.h"
#include "plugin_api/export_types.h"

namespace {

using plugin_api::ListingFn;
using ProgressFn = plugin_api::TextFnText;

bool IsWholePercent(const std::string& text) {
  if (text.size() != 3) return false;
  int value = 0;
  bool digits = false;
  for (char c : text) {
    if (c == ' ' && !digits) continue;
    if (c < '0' || c > '9') return false;
    digits = true;
    value = value * 10 + (c - '0');
  }
  return digits && value <= 100;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: progress_threads_probe LIBRARY TAG CALLS\n");
    return 2;
  }
  std::string error;
  platform::LibraryHandle library = platform::OpenLibrary(argv[1], error);
  if (!library) {
    fprintf(stderr, "cannot load %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  auto listing = reinterpret_cast<ListingFn>(platform::FindExport(library, "RunMeInBackground"));
  auto progress = reinterpret_cast<ProgressFn>(platform::FindExport(library, "ProgressBar"));
  if (!listing || !progress) {
    fprintf(stderr, "the library lacks RunMeInBackground or ProgressBar\n");
    return 1;
  }
  const char* tag = argv[2];
  const long calls = atol(argv[3]);
  std::string layout = tag;
  listing("3", "e", "e", "", layout.c_str());
  std::string first = progress(tag);

  std::atomic<long> not_whole{0};
  std::atomic<int> running{2};
  auto meter = [&] {
    for (long i = 0; i < calls; ++i) {
      std::string answer = progress(tag);
      if (!IsWholePercent(answer)) not_whole.fetch_add(1);
    }
    running.fetch_sub(1);
  };
  std::thread a(meter), b(meter);
  while (running.load() > 0) listing("3", "e", "e", "", layout.c_str());
  a.join();
  b.join();
  printf("calls %ld, not whole %ld, first '%s'\n", 2 * calls, not_whole.load(), first.c_str());
  platform::CloseLibrary(library);
  return 0;
}
