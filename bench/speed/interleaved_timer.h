// Timing of many cases in one run, interleaved: every round takes one sample
// of each case in turn, so a change of the machine's pace (another process,
// the clock speed) falls on all cases alike, and each case's figure is the
// median of its samples. Ratios of two cases' medians then hold steady from
// one run to the next.
#pragma once

#include <stddef.h>

#include <functional>
#include <string>
#include <vector>

namespace speed {

class InterleavedTimer {
 public:
  // A case: `work` runs once per call; each sample times as many calls as
  // make about `sample_us` microseconds (at least one).
  int Add(const std::string& name, std::function<void()> work, double sample_us = 2000);

  // Calibrates every case, then takes `rounds` samples of each.
  void Run(int rounds);

  // Median seconds per call of case `id`.
  double Median(int id) const { return cases_[id].median; }
  // The smallest median among `ids`.
  double Fastest(const std::vector<int>& ids) const;

  // The median over the rounds of (a - base) / (b - base), each taken from
  // the samples of one round: the cases of a round run one after another,
  // so the ratio holds where the machine's pace changes between rounds.
  double MedianRatio(int a, int b, int base) const;

  // Rounds taken, and the seconds per call of case `id` in one of them.
  int rounds() const { return cases_.empty() ? 0 : static_cast<int>(cases_[0].seconds.size()); }
  double SampleOf(int id, int round) const { return cases_[id].seconds[round]; }

 private:
  struct Case {
    std::string name;
    std::function<void()> work;
    double sample_us;
    long calls_per_sample = 1;
    std::vector<double> seconds;  // per call, one per sample
    double median = 0;
  };
  double Sample(Case& c, long calls);
  std::vector<Case> cases_;
};

}  // namespace speed
