// The exact odds of a full sheet of twelve random rows over all 622,614,630
// draws, and the figures of as many random rows. Goal: well under 5 s.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "evaluate/Odds.h"

namespace {

std::vector<quintaro::TipRow> randomSheet(std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<int> pool(90);
    for (int i = 0; i < 90; ++i) pool[static_cast<std::size_t>(i)] = i + 1;
    std::vector<quintaro::TipRow> rows(12);
    for (auto& row : rows) {
        std::shuffle(pool.begin(), pool.end(), rng);
        std::copy_n(pool.begin(), 6, row.begin());
    }
    return rows;
}

void SheetOddsTwelveRows(benchmark::State& state) {
    const auto rows = randomSheet(static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(quintaro::sheetOdds(rows));
}
BENCHMARK(SheetOddsTwelveRows)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void RandomRowsOdds(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(quintaro::randomSheetOdds(12));
}
BENCHMARK(RandomRowsOdds)->Unit(benchmark::kMicrosecond);

}  // namespace

#include "tips/ConstraintCount.h"

namespace {

// Every row of the real game walked once with the shipped settings.
void ConstraintCountShippedSettings(benchmark::State& state) {
    quintaro::ConstraintSettings s;
    s.drawNumbers = {std::vector<int>{5, 17, 23, 41, 66, 80, 9, 33}, {1, 2, 3, 4, 5, 6, 7, 8},
                     {10, 20, 30, 40, 50, 60, 70, 80}};
    s.primesOn = s.evenOn = s.oddOn = true;
    for (auto _ : state) benchmark::DoNotOptimize(quintaro::countPassingRows(s));
}
BENCHMARK(ConstraintCountShippedSettings)->Unit(benchmark::kMillisecond);

}  // namespace
