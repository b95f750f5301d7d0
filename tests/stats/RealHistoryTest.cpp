// The frequency and overdue charts over the whole shipped history, checked
// against plain loops written here without the program's counting code.

#include <gtest/gtest.h>

#include "app/AtomicFile.h"
#include "draws/DrawCsv.h"
#include "stats/Statistics.h"
#include "stats/StatsFixtures.h"

using namespace quintaro;

namespace {

std::vector<TZiehung> shippedHistory() {
    const CsvDraws csv = parseDrawCsv(readWholeFile(QUINTARO_DATA_DIR "/draws-6of90.csv"));
    EXPECT_TRUE(csv.errors.empty());
    return csv.draws;
}

}  // namespace

TEST(RealHistory, FrequencyBarsAgreeWithAPlainCount) {
    const std::vector<TZiehung> h = shippedHistory();
    ASSERT_EQ(h.size(), 4202u);
    const double first = h.front().Datum, last = h.back().Datum;

    int expected[91] = {};
    for (const TZiehung& z : h)
        for (int i = 0; i < 8; ++i) expected[z.Zahlen[i]] += 1;

    ChartModel chart;
    frequencyStatistic(chart, h, first, last, test::numberedMessages());
    ASSERT_EQ(chart.Series2.bars.size(), 90u);
    int total = 0;
    for (int n = 1; n <= 90; ++n) {
        EXPECT_EQ(chart.Series2.bars[n - 1].y, expected[n]) << n;
        total += static_cast<int>(chart.Series2.bars[n - 1].y);
    }
    // 4,202 draws of seven numbers, and a SuperStar in all but the first 914.
    EXPECT_EQ(expected[0], 914);
    EXPECT_EQ(total, 4202 * 7 + (4202 - 914));
    EXPECT_NE(chart.bottomAxis.title.find(": 4202 "), std::string::npos);
}

TEST(RealHistory, OverdueBarsAgreeWithAWalkBackFromTheNewestDraw) {
    const std::vector<TZiehung> h = shippedHistory();
    ASSERT_FALSE(h.empty());
    // The window starts the day before the first draw, so every draw is in it;
    // and a second window over the last 500 draws only.
    for (std::size_t from : {std::size_t(0), h.size() - 500}) {
        SCOPED_TRACE(from);
        const double start = h[from].Datum - 1, end = h.back().Datum;
        ChartModel chart;
        overdueStatistic(chart, h, start, end, test::numberedMessages());
        ASSERT_EQ(chart.Series2.bars.size(), 90u);
        for (int n = 1; n <= 90; ++n) {
            // Count the draws walking back from the newest until one holds n.
            int since = 0;
            for (std::size_t i = h.size(); i-- > from;) {
                bool holds = false;
                for (int k = 0; k < 8; ++k) holds = holds || h[i].Zahlen[k] == n;
                if (holds) break;
                ++since;
            }
            EXPECT_EQ(chart.Series2.bars[n - 1].y, 1 + since) << n;
        }
    }
}
