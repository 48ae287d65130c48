/*
 * Calibrates how many calls make a sample of the wanted length, then takes the samples round by
 * round across all cases and reduces each case to a median. Cases are known by their index in the
 * order they were added. Samples stay in round order, because per-round ratios pair them by
 * position.
 */
#include "bench/speed/interleaved_timer.h"

#include <algorithm>
#include <chrono>

namespace speed {

int InterleavedTimer::Add(const std::string& name, std::function<void()> work,
                          double sample_us) {
  Case c;
  c.name = name;
  c.work = std::move(work);
  c.sample_us = sample_us;
  cases_.push_back(std::move(c));
  return static_cast<int>(cases_.size()) - 1;
}

double InterleavedTimer::Sample(Case& c, long calls) {
  auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < calls; ++i) c.work();
  std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  return spent.count();
}

void InterleavedTimer::Run(int rounds) {
  for (Case& c : cases_) {
    Sample(c, 1);  // warm the caches and the branch predictors
    double one = Sample(c, 1);
    double wanted = c.sample_us * 1e-6;
    // With 2000 microseconds wanted and 30 measured, a sample gets 66 calls; work slower than the
    // wanted time gets one.
    c.calls_per_sample = one >= wanted ? 1 : std::max(1L, static_cast<long>(wanted / one));
    Sample(c, c.calls_per_sample);
    // Once more, now that the first timing is no longer cold.
    double per_call = Sample(c, c.calls_per_sample) / c.calls_per_sample;
    c.calls_per_sample = per_call >= wanted ? 1 : std::max(1L, static_cast<long>(wanted / per_call));
  }
  for (int round = 0; round < rounds; ++round)
    for (Case& c : cases_) c.seconds.push_back(Sample(c, c.calls_per_sample) / c.calls_per_sample);
  for (Case& c : cases_) {
    // A copy, since nth_element reorders its input. For an even count this takes the upper of the
    // two middle values.
    std::vector<double> s = c.seconds;
    std::nth_element(s.begin(), s.begin() + s.size() / 2, s.end());
    c.median = s[s.size() / 2];
  }
}

double InterleavedTimer::MedianRatio(int a, int b, int base) const {
  std::vector<double> ratios;
  for (size_t round = 0; round < cases_[base].seconds.size(); ++round) {
    double floor = cases_[base].seconds[round];
    // With 5, 3 and a base of 1, the ratio is (5 - 1) / (3 - 1) = 2.
    ratios.push_back((cases_[a].seconds[round] - floor) / (cases_[b].seconds[round] - floor));
  }
  std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
  return ratios[ratios.size() / 2];
}

double InterleavedTimer::Fastest(const std::vector<int>& ids) const {
  double best = 0;
  for (int id : ids)
    if (best == 0 || cases_[id].median < best) best = cases_[id].median;
  return best;
}

}  // namespace speed
