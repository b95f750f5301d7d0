// The tip calculation over the shipped history.
//
// BM_RowTestsLiteral / BM_RowTestsFast: candidates per second through the
// whole row-test chain, the plain reference (settings read by name, the draw
// file read and walked through the hit test for every scan) against the
// program's own tests (history in memory, number masks, windows as index
// ranges). Argument: 0 the shipped defaults, 1 every test switched on, 2 every
// test on with the strictest history settings. BM_RowTestsFast reports
// `x_literal`, its speed over the reference's in the same run (when the
// reference ran first, as registered). Goals: >= 1 M candidates/s and
// >= 1000 x the reference.
//
// BM_TipCalculationDefault: one whole "Tipps &berechnen" with the shipped
// settings (three statistics, list, twelve rows, final evaluation).

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <random>

#include "tips/RowTests.h"
#include "tips/RowTestsOracle.h"
#include "BenchWindow.h"

using namespace quintaro;
using namespace quintaro::test;

namespace {

std::map<std::int64_t, double>& literalRates() {
    static std::map<std::int64_t, double> rates;
    return rates;
}

struct Bench {
    BenchWindow w{realHistory()};
    std::vector<Reihe> candidates;
    std::vector<int> crossSums;
    std::array<Reihe, 12> done{};
    // One completed row, as for rows 1 and 2: the overlap test, which rejects
    // most candidates from row 3 on before anything else, stays out of the
    // way and the candidates reach the history scans.
    int R = 1;
    RecentDraws recent;

    explicit Bench(std::int64_t config) {
        if (config >= 1)
            for (const char* box : {"CheckBox8", "CheckBox22", "CheckBox25", "CheckBox26"}) w.check(box, true);
        if (config >= 2) {
            w.spin("UpDown6", 3);
            w.spin("UpDown17", 2);
            w.spin("UpDown18", 2000);
            w.spin("UpDown19", 2);
            w.spin("UpDown20", 2000);
        }
        const auto& h = realHistory();
        for (int d = 0; d < 3; ++d)
            for (int i = 0; i < 8; ++i) recent.draw[d][i] = h[h.size() - 1 - d].Zahlen[i];
        std::mt19937 rng(12345);
        auto candidate = [&] {
            Reihe c{};
            for (int i = 0; i < 6; ++i) {
                int v;
                do v = std::uniform_int_distribution<int>(1, 90)(rng);
                while (std::find(c.begin(), c.begin() + i, v) != c.begin() + i);
                c[i] = v;
            }
            std::sort(c.begin(), c.end());
            return c;
        };
        for (int r = 0; r < R; ++r) done[r] = candidate();
        for (int i = 0; i < 4096; ++i) {
            candidates.push_back(candidate());
            int qs = 0;
            for (int x : candidates.back()) qs += x;
            crossSums.push_back(qs);
        }
    }
};

template <class Test>
double run(benchmark::State& state, Bench& b, Test test) {
    std::size_t i = 0;
    std::int64_t accepted = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const std::size_t k = i++ & 4095;
        const bool ok = test(b.candidates[k], b.crossSums[k]);
        accepted += ok ? 1 : 0;
        benchmark::DoNotOptimize(ok);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetItemsProcessed(state.iterations());
    state.counters["accepted_share"] =
        static_cast<double>(accepted) / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    state.counters["draws"] = static_cast<double>(realHistory().size());
    return static_cast<double>(state.iterations()) / seconds;
}

void BM_RowTestsLiteral(benchmark::State& state) {
    Bench b(state.range(0));
    LiteralRowTest literal(b.w.m);
    literalRates()[state.range(0)] = run(state, b, [&](const Reihe& c, int qs) {
        return literal.test(c, qs, b.done, b.R, b.recent.draw);
    });
}

void BM_RowTestsFast(benchmark::State& state) {
    Bench b(state.range(0));
    RowTester fast(b.w.m, std::make_shared<DrawHistory>(DrawFile::read(b.w.m.drawFilePath()).draws), b.recent);
    const double rate = run(state, b, [&](const Reihe& c, int qs) { return fast.test(c, qs, b.done, b.R); });
    const auto it = literalRates().find(state.range(0));
    if (it != literalRates().end() && it->second > 0) state.counters["x_literal"] = rate / it->second;
}

void BM_TipCalculationDefault(benchmark::State& state) {
    BenchWindow w(realHistory());
    for (auto _ : state) {
        w.m.random.setSeed(4711);
        w.press();
    }
    if (w.m.StatusBar1.panels.size() < 2 || w.m.StatusBar1.panels[1] != "M26") state.SkipWithError("no full sheet");
}

}  // namespace

BENCHMARK(BM_RowTestsLiteral)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RowTestsFast)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_TipCalculationDefault)->Unit(benchmark::kMillisecond);
