// Each chart statistic over the whole shipped history (one pass over all
// draws in memory plus the bars). Goal: well under 1 ms per statistic.

#include <benchmark/benchmark.h>

#include "app/AtomicFile.h"
#include "app/MainForm.h"
#include "draws/DrawCsv.h"
#include "draws/DrawFile.h"
#include "stats/Statistics.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"

using namespace quintaro;

namespace {

const std::vector<TZiehung>& history() {
    static const std::vector<TZiehung> h =
        parseDrawCsv(readWholeFile(QUINTARO_DATA_DIR "/draws-6of90.csv")).draws;
    return h;
}

MessageTable messages() {
    std::vector<std::string> lines;
    for (int i = 0; i < 60; ++i) lines.push_back("Zeile " + std::to_string(i));
    MessageTable m;
    m.replace(lines);
    return m;
}

template <class F>
void run(benchmark::State& state, F statistic) {
    const auto& h = history();
    const MessageTable m = messages();
    const double start = h.front().Datum - 1, end = h.back().Datum;
    ChartModel chart;
    for (auto _ : state) {
        statistic(chart, h, start, end, m);
        benchmark::DoNotOptimize(chart.Series2.bars.data());
        benchmark::ClobberMemory();
    }
    state.counters["draws"] = static_cast<double>(h.size());
}

void Frequency(benchmark::State& s) { run(s, [](auto&... a) { frequencyStatistic(a...); }); }
void FrequencyWithChance(benchmark::State& s) {
    run(s, [](auto&... a) { frequencyStatistic(a..., true); });
}
void Overdue(benchmark::State& s) { run(s, [](auto&... a) { overdueStatistic(a...); }); }
void CrossSum(benchmark::State& s) { run(s, [](auto&... a) { crossSumStatistic(a...); }); }
void Pairs(benchmark::State& s) {
    run(s, [](auto& c, auto& h, auto a, auto b, auto& m) { groupStatistic(c, h, a, b, 2, m); });
}
void Triples(benchmark::State& s) {
    run(s, [](auto& c, auto& h, auto a, auto b, auto& m) { groupStatistic(c, h, a, b, 3, m); });
}
void Quads(benchmark::State& s) {
    run(s, [](auto& c, auto& h, auto a, auto b, auto& m) { groupStatistic(c, h, a, b, 4, m); });
}
void Primes(benchmark::State& s) {
    run(s, [](auto& c, auto& h, auto a, auto b, auto& m) {
        propertyStatistic(c, h, a, b, DrawProperty::Primes, m);
    });
}
void Odd(benchmark::State& s) {
    run(s, [](auto& c, auto& h, auto a, auto b, auto& m) {
        propertyStatistic(c, h, a, b, DrawProperty::Odd, m);
    });
}
void Even(benchmark::State& s) {
    run(s, [](auto& c, auto& h, auto a, auto b, auto& m) {
        propertyStatistic(c, h, a, b, DrawProperty::Even, m);
    });
}
void SheetDistribution(benchmark::State& state) {
    std::vector<std::string> fields;
    for (int i = 0; i < 72; ++i) fields.push_back(std::to_string(1 + i * 7 % 90));
    const MessageTable m = messages();
    ChartModel chart;
    for (auto _ : state) {
        sheetStatistic(chart, fields, m);
        benchmark::DoNotOptimize(chart.Series2.bars.data());
    }
}

// The whole command as the button runs it: reading the draw file included.
void CommandWithFileRead(benchmark::State& state) {
    test::TempDir dir;
    test::ScriptedHost host;
    MainForm m(host);
    m.Home = dir.str();
    writeFileAtomically(m.drawFilePath(), DrawFile::serialize(history()));
    m.DateTimePicker2.date = history().front().Datum;
    m.DateTimePicker1.date = history().back().Datum;
    const int which = static_cast<int>(state.range(0));
    for (auto _ : state) {
        if (which == 0) m.SpeedButton2Click();
        if (which == 1) m.Button5Click();
        if (which == 2) m.Button2Click();
        benchmark::DoNotOptimize(m.Chart1.Series2.bars.data());
    }
}

}  // namespace

BENCHMARK(CommandWithFileRead)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(Frequency)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrequencyWithChance)->Unit(benchmark::kMicrosecond);
BENCHMARK(Overdue)->Unit(benchmark::kMicrosecond);
BENCHMARK(CrossSum)->Unit(benchmark::kMicrosecond);
BENCHMARK(Pairs)->Unit(benchmark::kMicrosecond);
BENCHMARK(Triples)->Unit(benchmark::kMicrosecond);
BENCHMARK(Quads)->Unit(benchmark::kMicrosecond);
BENCHMARK(Primes)->Unit(benchmark::kMicrosecond);
BENCHMARK(Odd)->Unit(benchmark::kMicrosecond);
BENCHMARK(Even)->Unit(benchmark::kMicrosecond);
BENCHMARK(SheetDistribution)->Unit(benchmark::kMicrosecond);
