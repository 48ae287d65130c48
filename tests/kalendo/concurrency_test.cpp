// Kalendo's exports called on eight threads at once while the clock steps
// through several New Years (and days whose holiday moves from year to
// year), as a host with several meters may call them. Each thread calls
// every export with arguments of its own and arguments all threads share;
// every answer must be the one a single caller gets on a date the clock
// showed during the call, and must stay as it was until the thread's next
// call. Meant to be run under ThreadSanitizer and AddressSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "plugin_api/plugin_api.h"
#include "plugin_api/plugin_clock.h"

extern "C" {
const char* PLUGIN_CALL init();
const char* PLUGIN_CALL getinfo(PluginInt index);
PluginInt PLUGIN_CALL dlltype();
PluginInt PLUGIN_CALL dllstartup(PluginInt, PluginInt);
PluginInt PLUGIN_CALL dllshutdown(PluginInt);
const char* PLUGIN_CALL getparam(const char* function_name);
PluginInt PLUGIN_CALL configure();
const char* PLUGIN_CALL GetNameDay(PluginInt, const char*, const char*, const char*);
const char* PLUGIN_CALL GetHoliday(PluginInt, const char*);
const char* PLUGIN_CALL GetFlag(PluginInt, const char*);
}

namespace {

const int kThreads = 8;
// Calls made (by all threads together) before the clock takes its next step.
const int kCallsPerStep = 8000;

// The dates the clock steps through: New Year's Eve, New Year's Day and two
// spring days (Easter's days fall on them in some years) of each year.
std::vector<platform::LocalDateTime> SteppedDates() {
  std::vector<platform::LocalDateTime> dates;
  for (int year = 2026; year <= 2033; ++year) {
    dates.push_back({year, 12, 31, 23, 59, 59});
    dates.push_back({year + 1, 1, 1, 0, 0, 0});
    dates.push_back({year + 1, 4, 1, 12, 0, 0});
    dates.push_back({year + 1, 4, 17, 12, 0, 0});
  }
  return dates;
}

const std::vector<platform::LocalDateTime> g_dates = SteppedDates();
std::atomic<int> g_step{0};
platform::LocalDateTime SteppedNow(void*) { return g_dates[g_step.load()]; }
uint64_t SystemUtc(void*) { return platform::SystemUtcNowFileTime(); }

// One call a thread makes: an export and its arguments.
struct Call {
  enum Kind { kNameDay, kHoliday, kFlag, kParams, kInfo, kInit };
  Call(Kind kind, std::string a = "", std::string b = "", std::string c = "", int index = 0)
      : kind(kind), a(a), b(b), c(c), index(index) {}

  Kind kind;
  std::string a, b, c;
  int index;

  std::string Key() const {
    return std::to_string(kind) + "\x1f" + a + "\x1f" + b + "\x1f" + c + "\x1f" +
           std::to_string(index);
  }
  const char* Make() const {
    switch (kind) {
      case kNameDay: return GetNameDay(0, a.c_str(), b.c_str(), c.c_str());
      case kHoliday: return GetHoliday(0, a.c_str());
      case kFlag: return GetFlag(0, a.c_str());
      case kParams: return getparam(a.c_str());
      case kInfo: return getinfo(index);
      case kInit: return init();
    }
    return nullptr;
  }
};

// Every thread's calls: the shared ones first, then those with arguments
// of the thread's own.
std::vector<Call> CallsOf(int thread) {
  std::string own = " <" + std::to_string(thread) + "> ";
  return {
      {Call::kNameDay, "K", "K", "0"},
      {Call::kNameDay, "K", "K", own},
      {Call::kNameDay, thread % 2 ? "K" : "e", thread % 2 ? "E" : "1", own},
      {Call::kHoliday, "K"},
      {Call::kHoliday, thread % 2 ? "E" : "k"},
      {Call::kFlag, "C:\\Desk\\plugins\\flag.gif"},
      {Call::kFlag, "D:\\Meter" + std::to_string(thread) + "\\flag.gif"},
      {Call::kParams, "GetFlag"},
      {Call::kParams, thread % 2 ? "GetNameDay" : "getflag"},
      {Call::kInfo, "", "", "", thread},
      {Call::kInit},
  };
}

// The single caller's answer of every call of every thread at every step.
using Expected = std::vector<std::map<std::string, std::string>>;
Expected SingleCallerAnswers() {
  Expected expected(g_dates.size());
  for (size_t step = 0; step < g_dates.size(); ++step) {
    g_step.store(static_cast<int>(step));
    for (int thread = 0; thread < kThreads; ++thread)
      for (const Call& call : CallsOf(thread)) expected[step][call.Key()] = call.Make();
  }
  g_step.store(0);
  return expected;
}

struct Failures {
  std::mutex mutex;
  std::vector<std::string> notes;
  void Add(const std::string& note) {
    std::lock_guard<std::mutex> lock(mutex);
    if (notes.size() < 20) notes.push_back(note);
  }
};

struct ThreadRun {
  const Expected* expected;
  bool with_stops;  // threads 0 and 1 also stop and start the library
  std::atomic<long> calls{0};
  std::atomic<bool> stop{false};
  Failures failures;
  std::mutex counts_mutex;
  std::vector<int32_t> start_counts;
};

// Whether `got` is the single caller's answer at one of the steps
// [first, last]; while the library may be stopped, a name-day answer may
// also be empty.
bool Accepted(const ThreadRun& run, const Call& call, int first, int last, const std::string& got) {
  if (run.with_stops && call.kind == Call::kNameDay && got.empty()) return true;
  for (int step = first; step <= last; ++step)
    if ((*run.expected)[step].at(call.Key()) == got) return true;
  return false;
}

void Worker(ThreadRun* run, int thread) {
  const std::vector<Call> calls = CallsOf(thread);
  std::vector<int32_t> counts;
  const char* held = nullptr;  // the last answer, as a pointer and as copied
  std::string held_copy;
  for (long round = 0; !run->stop.load(); ++round) {
    for (size_t i = 0; i < calls.size(); ++i) {
      const Call& call = calls[(i + round) % calls.size()];
      if (held && held_copy != held)
        run->failures.Add("thread " + std::to_string(thread) + ": an answer changed to '" +
                          held + "' before the next call; it was '" + held_copy + "'");
      int first = g_step.load();
      held = call.Make();
      held_copy = held;
      int last = g_step.load();
      if (!Accepted(*run, call, first, last, held_copy))
        run->failures.Add("thread " + std::to_string(thread) + " call " +
                          std::to_string(call.kind) + " '" + call.a + "' '" + call.b + "' '" +
                          call.c + "' at step " + std::to_string(first) + ": '" + held_copy +
                          "'");
    }
    // The integer exports; starts now and then (each rebuilds the table).
    if (dlltype() != 1 || configure() != 0) run->failures.Add("dlltype or configure");
    if (round % 64 == static_cast<long>(thread)) {
      if (run->with_stops && thread < 2 && dllshutdown(0) != 0) run->failures.Add("dllshutdown");
      counts.push_back(dllstartup(0, 0));
    }
    run->calls.fetch_add(static_cast<long>(calls.size()) + 2);
  }
  std::lock_guard<std::mutex> lock(run->counts_mutex);
  run->start_counts.insert(run->start_counts.end(), counts.begin(), counts.end());
}

// Runs the eight threads while the clock steps through every date; returns
// the start counts the threads were given.
std::vector<int32_t> RunThreads(ThreadRun* run) {
  g_step.store(0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) threads.emplace_back(Worker, run, t);
  for (size_t step = 1; step <= g_dates.size(); ++step) {
    while (run->calls.load() < static_cast<long>(step) * kCallsPerStep)
      std::this_thread::yield();
    if (step < g_dates.size()) g_step.store(static_cast<int>(step));
  }
  run->stop.store(true);
  for (std::thread& t : threads) t.join();
  for (const std::string& note : run->failures.notes) ADD_FAILURE() << note;
  return run->start_counts;
}

class ConcurrencyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    first_count_ = dllstartup(0, 0);
  }

  // Every start count from the one after `before` up: each given once.
  static void ExpectEachCountOnce(int32_t before, std::vector<int32_t> counts) {
    std::set<int32_t> distinct(counts.begin(), counts.end());
    EXPECT_EQ(counts.size(), distinct.size()) << "a start count given twice";
    ASSERT_FALSE(distinct.empty());
    EXPECT_EQ(before + 1, *distinct.begin());
    EXPECT_EQ(before + static_cast<int32_t>(counts.size()), *distinct.rbegin());
  }

  int32_t first_count_ = 0;
};

TEST_F(ConcurrencyTest, EveryExportOnEightThreadsAcrossNewYears) {
  const Expected expected = SingleCallerAnswers();
  ThreadRun run;
  run.expected = &expected;
  run.with_stops = false;
  ExpectEachCountOnce(first_count_, RunThreads(&run));
}

TEST_F(ConcurrencyTest, StopsAndStartsBesideTheCalls) {
  const Expected expected = SingleCallerAnswers();
  ThreadRun run;
  run.expected = &expected;
  run.with_stops = true;
  ExpectEachCountOnce(first_count_, RunThreads(&run));
}

}  // namespace

// The front's clock in this program: the stepped dates.
platform::Clock PluginClock() { return {&SystemUtc, &SteppedNow, nullptr}; }
