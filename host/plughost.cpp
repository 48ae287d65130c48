// plughost: a stand-in for the desktop host. It loads a plug-in library and
// calls its exports as the host does.
//
//   plughost [--show] LIBRARY
//       init, every data function with its getparam text, getinfo 0..6,
//       and for the listing plug-in the site it fetches from, or the guides
//       it reads with its map and the map's tags each guide feeds
//   plughost [--show] [--every SECONDS --times N] [--step] [--no-startup] LIBRARY
//            FUNCTION ARG... [--then FUNCTION ARG...]...
//       calls one data function with text arguments and prints the result;
//       each --then adds a further call in the same process, as a desktop
//       with several displays of one plug-in makes them (a progress bar
//       after the listing, say); with --step it reads a line from standard
//       input before every call but the first, so a test can change what the
//       plug-in sees (its clock, its files) between two calls
//
// A library that exports dlltype is a calendar-style plug-in: dllstartup is
// called before the first data call (unless --no-startup) and every data
// function gets a leading integer argument, 0, that it does not read.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "host/describe_guide.h"
#include "host/describe_lines.h"
#include "host/display_text.h"
#include "platform/clock.h"
#include "platform/dynamic_library.h"
#include "plugin_api/export_types.h"
#include "ruutix/listing/load_listing.h"

namespace {

using plugin_api::IntFn0;
using plugin_api::IntFnInt;
using plugin_api::IntFnInt2;
using plugin_api::LeadFn0;
using plugin_api::LeadFn1;
using plugin_api::LeadFn2;
using plugin_api::LeadFn3;
using plugin_api::LeadFn4;
using plugin_api::TextFn0;
using plugin_api::TextFn1;
using plugin_api::TextFn2;
using plugin_api::TextFn3;
using plugin_api::TextFn4;
using plugin_api::TextFn5;
using plugin_api::TextFnInt;
using plugin_api::TextFnText;

const int kMaxArgs = 5;

struct Options {
  bool show = false;
  bool startup = true;
  bool step = false;
  double every_seconds = 0;
  long times = 1;
  std::string library;
  struct Call {
    std::string function;
    std::vector<std::string> args;
  };
  std::vector<Call> calls;  // empty: describe the library
};

int Usage() {
  fprintf(stderr,
          "usage: plughost [--show] LIBRARY\n"
          "       plughost [--show] [--every SECONDS --times N] [--step] [--no-startup] "
          "LIBRARY FUNCTION ARG... [--then FUNCTION ARG...]...\n");
  return 2;
}

bool ParseOptions(int argc, char** argv, Options& options) {
  int i = 1;
  for (; i < argc && strncmp(argv[i], "--", 2) == 0; ++i) {
    std::string flag = argv[i];
    if (flag == "--show") {
      options.show = true;
    } else if (flag == "--step") {
      options.step = true;
    } else if (flag == "--no-startup") {
      options.startup = false;
    } else if (flag == "--every" && i + 1 < argc) {
      options.every_seconds = atof(argv[++i]);
    } else if (flag == "--times" && i + 1 < argc) {
      options.times = atol(argv[++i]);
    } else {
      fprintf(stderr, "plughost: unknown option %s\n", argv[i]);
      return false;
    }
  }
  if (i >= argc) return false;
  options.library = argv[i++];
  while (i < argc) {
    options.calls.push_back({argv[i++], {}});
    for (; i < argc && strcmp(argv[i], "--then") != 0; ++i)
      options.calls.back().args.push_back(argv[i]);
    if (i < argc && ++i == argc) return false;  // --then without a function
  }
  return options.times >= 1;
}

void PrintText(const char* text, bool show) {
  std::string bytes = text ? text : "";
  if (show) bytes = ShowAsDesktop(bytes);
  fwrite(bytes.data(), 1, bytes.size(), stdout);
  fputc('\n', stdout);
  fflush(stdout);
}

std::vector<std::string> Split(const std::string& text, char bar) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(bar, start);
    if (end == std::string::npos) end = text.size();
    if (end > start) parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

class Plugin {
 public:
  bool Open(const std::string& path) {
    std::string error;
    library_ = platform::OpenLibrary(path.c_str(), error);
    if (!library_) {
      fprintf(stderr, "plughost: cannot load %s: %s\n", path.c_str(), error.c_str());
      return false;
    }
    calendar_style_ = Find("dlltype") != nullptr;
    return true;
  }
  ~Plugin() {
    if (library_) platform::CloseLibrary(library_);
  }
  void* Find(const char* name) { return platform::FindExport(library_, name); }
  bool calendar_style() const { return calendar_style_; }

 private:
  platform::LibraryHandle library_ = nullptr;
  bool calendar_style_ = false;
};

const char* CallData(void* fn, bool leading, const std::vector<const char*>& a) {
  if (leading) {
    switch (a.size()) {
      case 0: return reinterpret_cast<LeadFn0>(fn)(0);
      case 1: return reinterpret_cast<LeadFn1>(fn)(0, a[0]);
      case 2: return reinterpret_cast<LeadFn2>(fn)(0, a[0], a[1]);
      case 3: return reinterpret_cast<LeadFn3>(fn)(0, a[0], a[1], a[2]);
      default: return reinterpret_cast<LeadFn4>(fn)(0, a[0], a[1], a[2], a[3]);
    }
  }
  switch (a.size()) {
    case 0: return reinterpret_cast<TextFn0>(fn)();
    case 1: return reinterpret_cast<TextFn1>(fn)(a[0]);
    case 2: return reinterpret_cast<TextFn2>(fn)(a[0], a[1]);
    case 3: return reinterpret_cast<TextFn3>(fn)(a[0], a[1], a[2]);
    case 4: return reinterpret_cast<TextFn4>(fn)(a[0], a[1], a[2], a[3]);
    default: return reinterpret_cast<TextFn5>(fn)(a[0], a[1], a[2], a[3], a[4]);
  }
}

// Waits for one line on standard input (or its end).
void WaitForLine() {
  int c;
  do {
    c = fgetc(stdin);
  } while (c != EOF && c != '\n');
}

int Describe(Plugin& plugin, bool show) {
  auto init = reinterpret_cast<TextFn0>(plugin.Find("init"));
  auto getparam = reinterpret_cast<TextFnText>(plugin.Find("getparam"));
  auto getinfo = reinterpret_cast<TextFnInt>(plugin.Find("getinfo"));
  if (!init || !getparam || !getinfo) {
    fprintf(stderr, "plughost: the library lacks init, getparam or getinfo\n");
    return 1;
  }
  std::string names = init();
  printf("init: ");
  PrintText(names.c_str(), show);
  for (const std::string& name : Split(names, '|')) {
    printf("function %s: ", name.c_str());
    PrintText(getparam(name.c_str()), show);
  }
  for (int i = 0; i <= 6; ++i) {
    printf("getinfo %d: ", i);
    PrintText(getinfo(i), show);
  }
  if (auto dlltype = reinterpret_cast<IntFn0>(plugin.Find("dlltype")))
    printf("dlltype: %d\n", static_cast<int>(dlltype()));
  // The listing plug-in's source, from the settings its load step reads.
  if (plugin.Find("RunMeInBackground")) {
    ruutix::LoadSettings load = ruutix::ReadLoadSettings();
    DescribeSourcesNotRead(load.guide, show);
    if (load.guide.on) {
      DescribeGuide(load.guide, show);
      fflush(stdout);
      return 0;
    }
    PrintLine(std::string("site: ") + load.site_host +
                  (load.site_host_from_setting ? " (SiteHost)" : " (built-in default)"),
              show);
  }
  fflush(stdout);
  return 0;
}

// The export of one call, checked against its getparam text; null after
// printing the reason, with the exit status in `status`.
void* FindDataFunction(Plugin& plugin, const Options::Call& call, int& status) {
  auto getparam = reinterpret_cast<TextFnText>(plugin.Find("getparam"));
  void* fn = plugin.Find(call.function.c_str());
  if (!fn || !getparam) {
    fprintf(stderr, "plughost: the library has no export %s\n", call.function.c_str());
    status = 1;
    return nullptr;
  }
  size_t wanted = Split(getparam(call.function.c_str()), '|').size();
  if (call.args.size() != wanted || wanted > kMaxArgs ||
      (plugin.calendar_style() && wanted > 4)) {
    fprintf(stderr, "plughost: %s takes %zu arguments, %zu given\n", call.function.c_str(),
            wanted, call.args.size());
    status = 2;
    return nullptr;
  }
  return fn;
}

int CallFunctions(Plugin& plugin, const Options& options) {
  std::vector<void*> functions;
  for (const Options::Call& call : options.calls) {
    int status = 0;
    void* fn = FindDataFunction(plugin, call, status);
    if (!fn) return status;
    functions.push_back(fn);
  }
  if (plugin.calendar_style() && options.startup) {
    auto dllstartup = reinterpret_cast<IntFnInt2>(plugin.Find("dllstartup"));
    if (!dllstartup) {
      fprintf(stderr, "plughost: the library has no export dllstartup\n");
      return 1;
    }
    int count = dllstartup(0, 0);
    if (!options.show) printf("dllstartup: %d\n", count);
  }
  for (long n = 0; n < options.times; ++n) {
    if (n > 0 && options.every_seconds > 0)
      std::this_thread::sleep_for(std::chrono::duration<double>(options.every_seconds));
    for (size_t c = 0; c < functions.size(); ++c) {
      if (options.step && (n > 0 || c > 0)) WaitForLine();
      std::vector<const char*> args;
      for (const std::string& a : options.calls[c].args) args.push_back(a.c_str());
      PrintText(CallData(functions[c], plugin.calendar_style(), args), options.show);
    }
  }
  if (plugin.calendar_style() && options.startup) {
    if (auto dllshutdown = reinterpret_cast<IntFnInt>(plugin.Find("dllshutdown")))
      dllshutdown(0);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) return Usage();
  Plugin plugin;
  if (!plugin.Open(options.library)) return 1;
  return options.calls.empty() ? Describe(plugin, options.show) : CallFunctions(plugin, options);
}
