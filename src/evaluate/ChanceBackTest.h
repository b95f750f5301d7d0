#pragma once

// The back-test of the settings beside chance, run apart from the window
// (see SideRun): it reads the draws as they were at its start and writes the
// same report ("Test.txt", in the window's program folder) as the back-test of
// the window; the window's own sheet and fields are not touched.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Progress.h"
#include "app/SideRun.h"
#include "evaluate/HistoricalAnalysis.h"

#include <optional>

namespace quintaro {

struct ChanceBackTestRequest {
    WindowSnapshot window;
    std::uint32_t seed = 0;            // the answer to the seed prompt
    int runs = 200;                    // control runs
};

struct ChanceBackTest {
    BackTestResult result;             // table, steps, report and the control runs
    HitCounts settings{};              // the settings' rows per hit count
    std::array<ControlFigures, 7> figures{};
    std::array<double, 7> expected{};  // what chance expects of the rows scored, exactly
    std::uint32_t seed = 0;
};

// The chart beside chance: per hit count the settings' rows and chance's runs
// in % of chance's exact expectation, so a class chance reaches less than once
// on average is drawn too.
struct ChanceChartClass {
    int hits = 0;
    std::array<double, 5> box{};   // the runs at 2.5, 25, 50, 75 and 97.5 %, at most `top`
    double settings = 0;           // the settings' rows (may lie above `top`)
};
struct ChanceChart {
    std::vector<ChanceChartClass> classes;   // every hit count with rows or an expectation
    // The scale: 150 % or more, as far as the classes reach that chance
    // expects at least once; rarer classes would squash the rest (one 5-hit
    // row is thousands of per cent), so what lies above is cut at the top.
    double top = 150;
};
ChanceChart chanceChart(const ChanceBackTest& c);

// The request as the window stands now: settings, folders, sheet, dates and
// draws; the back-test starts at `from` (a day count), else at the window's date.
ChanceBackTestRequest chanceBackTestRequest(MainForm& m, std::uint32_t seed, int runs,
                                            std::optional<double> from = std::nullopt);

// How many steps the back-test takes from `from` over `draws` when today is
// `today`: it starts at the first draw on or after `from` (the last draw when
// none is that late) and steps to the first draw at least three days after
// the current one, until a step lands on the draw of the step before, so the
// last draw is scored twice. A start on today's date takes no step.
std::int64_t backTestSteps(const std::vector<TZiehung>& draws, double from, double today);

// Runs the back-test and its control. Throws Stopped when `progress` asks to
// stop, std::runtime_error (with the message the window would show) when the
// back-test fails. Safe to call on a thread other than the window's.
ChanceBackTest backTestAgainstChance(const ChanceBackTestRequest& request, const Progress& progress = {});

// The settings' rows per hit count, with and without the Jolly together.
HitCounts settingsHitCounts(const BackTestTable& table);

}  // namespace quintaro
