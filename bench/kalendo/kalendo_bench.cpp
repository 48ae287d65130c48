// What a start and a display refresh cost: building one year's table, and
// one GetNameDay and GetHoliday call (each reads the clock first), with the
// system clock.
#include <benchmark/benchmark.h>

#include <memory>

#include "kalendo/almanac.h"
#include "kalendo/year_table.h"

namespace {

kalendo::YearTable g_table;

void BM_BuildYearTable(benchmark::State& state) {
  for (auto _ : state) {
    kalendo::BuildYearTable(g_table, 2024);
    benchmark::DoNotOptimize(g_table[12][31].Holiday[0]);
  }
}
BENCHMARK(BM_BuildYearTable);

void BM_GetNameDay(benchmark::State& state) {
  auto almanac = std::make_unique<kalendo::Almanac>();
  almanac->StartUp();
  for (auto _ : state) benchmark::DoNotOptimize(almanac->NameDay("K", "K", "0"));
}
BENCHMARK(BM_GetNameDay);

void BM_GetHoliday(benchmark::State& state) {
  auto almanac = std::make_unique<kalendo::Almanac>();
  almanac->StartUp();
  for (auto _ : state) benchmark::DoNotOptimize(almanac->Holiday("K"));
}
BENCHMARK(BM_GetHoliday);

}  // namespace
