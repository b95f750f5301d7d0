#include "evaluate/ChanceBackTest.h"

#include <algorithm>
#include <stdexcept>

#include "draws/Dates.h"

namespace quintaro {

HitCounts settingsHitCounts(const BackTestTable& table) {
    HitCounts counts{};
    for (std::size_t g = 0; g < 7; ++g)
        for (std::size_t j : {0u, 1u})
            for (std::size_t column : {0u, 1u}) counts[g] += table[g][j][column];
    return counts;
}

ChanceBackTestRequest chanceBackTestRequest(MainForm& m, std::uint32_t seed, int runs) {
    return ChanceBackTestRequest{snapshotOf(m), seed, runs};
}

ChanceBackTest backTestAgainstChance(const ChanceBackTestRequest& request, const Progress& progress) {
    SideRun side(request.window, std::to_string(request.seed), progress);
    MainForm& m = side.form();
    double last = wholeDay(request.window.from);
    for (const TZiehung& z : m.readDraws()) last = std::max(last, wholeDay(z.Datum));
    side.progressBetween(wholeDay(request.window.from), last);
    m.backTestControlRuns = std::max(1, request.runs);
    m.BitBtn9Click();
    if (side.stopped()) throw Stopped();
    if (m.lastBackTest.report.empty())
        throw std::runtime_error(side.messages().empty() ? std::string("no report written") : side.messages());

    ChanceBackTest out;
    out.result = m.lastBackTest;
    out.settings = settingsHitCounts(out.result.table);
    out.figures = controlFigures(out.result.control, out.settings);
    out.seed = request.seed;
    return out;
}

}  // namespace quintaro
