// The back-test of the tip settings over the end of the shipped history.
//
// BM_BackTestStep: one whole "Historische Analyse der Parameter" from the
// eleventh-last draw on, reported per step (items = steps; a step moves at
// least three days on, so some draws are skipped, and the last draw is scored
// twice). Argument 0: `CheckBox31` off, every step runs a
// full tip calculation with the shipped settings and then the seek and the
// evaluation. Argument 1: `CheckBox31` on with a locked sheet that never
// reaches three hits, so after the first step only the seek to the next draw
// (the draw file read once) and the evaluation of the twelve rows remain.
//
// BM_BackTestFullHistory: the whole back-test from the first draw of the
// history (1997-12-03) on, shipped settings, one seed, `CheckBox31` on (a
// step computes tips again only after a step with three or more hits).
// Argument: the control runs of random rows beside it (0: none).
//
// BM_DrawRepetition: the draw-repetition count from the draw a year before
// the last one, with the chart window from the first draw: every draw of the
// year is compared with all draws before it (one pass over the draw file per
// draw). Items = comparisons.

#include <benchmark/benchmark.h>

#include "tips/TipFixtures.h"

using namespace quintaro;
using namespace quintaro::test;

namespace {

void BM_BackTestStep(benchmark::State& state) {
    const auto& h = realHistory();
    TipWindow w(h);
    const bool onlyAfterThreeHits = state.range(0) == 1;
    if (onlyAfterThreeHits) {
        w.check("CheckBox31", true);
        for (int r = 1; r <= 12; ++r) {
            w.fill(r, {1, 2, 3, 4, 5, 6});
            w.lock(r);
        }
    }
    const double start = h[h.size() - 11].Datum;
    std::int64_t runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.m.DateTimePicker1.date = start;
        w.host.inputAnswers = {std::string("4711")};
        state.ResumeTiming();
        w.m.dispatch("Form1", "BitBtn9", Event::Click);
        ++runs;
    }
    const auto& lines = w.c("Memo1").items;
    const std::string prefix = "M1 : ";
    if (lines.size() != 16 || lines.back().rfind(prefix, 0) != 0) {
        state.SkipWithError("no report");
        return;
    }
    const std::int64_t steps = std::stoll(lines.back().substr(prefix.size()));
    // The sheet of "1 2 3 4 5 6" must never score three in these draws, else
    // the second argument would measure calculations again.
    if (onlyAfterThreeHits)
        for (std::size_t i = 7; i <= 13; ++i)
            if (lines[i].find("\t=>\t0\t=>\t0") == std::string::npos) {
                state.SkipWithError("a row with three hits");
                return;
            }
    state.SetItemsProcessed(runs * steps);
    state.counters["steps"] = static_cast<double>(steps);
}

void BM_BackTestFullHistory(benchmark::State& state) {
    const auto& h = realHistory();
    TipWindow w(h);
    w.check("CheckBox31", true);
    w.m.backTestControlRuns = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        w.m.DateTimePicker1.date = h.front().Datum;
        w.host.inputAnswers = {std::string("4711")};
        state.ResumeTiming();
        w.m.dispatch("Form1", "BitBtn9", Event::Click);
    }
    if (w.m.lastBackTest.report.empty()) {
        state.SkipWithError("no report");
        return;
    }
    state.counters["steps"] = static_cast<double>(w.m.lastBackTest.steps);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * w.m.lastBackTest.steps);
}

void BM_DrawRepetition(benchmark::State& state) {
    const auto& h = realHistory();
    TipWindow w(h);
    const double start = h.back().Datum - 365;
    for (auto _ : state) {
        state.PauseTiming();
        w.m.DateTimePicker1.date = start;
        w.host.inputAnswers = {std::string("7")};
        state.ResumeTiming();
        w.m.dispatch("Form1", "BitBtn19", Event::Click);
    }
    std::int64_t comparisons = 0;
    for (const std::string& l : w.c("RichEdit1").items)
        if (auto p = l.find("=>"); p != std::string::npos) comparisons += std::stoll(l.substr(p + 2));
    if (comparisons == 0) state.SkipWithError("no report");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * comparisons);
    state.counters["comparisons"] = static_cast<double>(comparisons);
}

}  // namespace

BENCHMARK(BM_DrawRepetition)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackTestStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackTestFullHistory)->Arg(0)->Arg(200)->Iterations(2)->Unit(benchmark::kMillisecond);
