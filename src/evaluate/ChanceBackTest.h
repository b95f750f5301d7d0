#pragma once

// The back-test of the settings beside chance, run apart from the window
// (see SideRun): it reads the same draw file and writes the same report
// ("Test.txt") as the back-test of the window; the window's own sheet and
// fields are not touched.

#include <array>
#include <cstdint>
#include <string>

#include "app/Progress.h"
#include "app/SideRun.h"
#include "evaluate/HistoricalAnalysis.h"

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
    std::uint32_t seed = 0;
};

// The request as the window stands now: settings, folders, sheet, dates.
ChanceBackTestRequest chanceBackTestRequest(MainForm& m, std::uint32_t seed, int runs);

// Runs the back-test and its control. Throws Stopped when `progress` asks to
// stop, std::runtime_error (with the message the window would show) when the
// back-test fails. Safe to call on a thread other than the window's.
ChanceBackTest backTestAgainstChance(const ChanceBackTestRequest& request, const Progress& progress = {});

// The settings' rows per hit count, with and without the Jolly together.
HitCounts settingsHitCounts(const BackTestTable& table);

}  // namespace quintaro
