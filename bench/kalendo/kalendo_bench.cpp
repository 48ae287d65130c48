// What a start and a display refresh cost: building one year's table, and
// one GetNameDay call (which reads the clock first), with the system clock.
#include <benchmark/benchmark.h>

#include "kalendo/answers.h"
#include "kalendo/year_table.h"

namespace {

void BM_BuildYearTable(benchmark::State& state) {
  for (auto _ : state) {
    kalendo::BuildYearTable(2024);
    benchmark::DoNotOptimize(kalendo::YearTable[12][31].Holiday[0]);
  }
}
BENCHMARK(BM_BuildYearTable);

void BM_GetNameDay(benchmark::State& state) {
  kalendo::StartUp();
  for (auto _ : state) benchmark::DoNotOptimize(kalendo::NameDayText("K", "K", "0"));
}
BENCHMARK(BM_GetNameDay);

void BM_GetHoliday(benchmark::State& state) {
  kalendo::StartUp();
  for (auto _ : state) benchmark::DoNotOptimize(kalendo::HolidayText("K"));
}
BENCHMARK(BM_GetHoliday);

}  // namespace
