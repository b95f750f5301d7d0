// The statistics over small histories, one rule per fixture.

#include <gtest/gtest.h>

#include "stats/Primes.h"
#include "stats/Statistics.h"
#include "stats/StatsFixtures.h"

using namespace quintaro;
using namespace quintaro::test;

namespace {

double barY(const ChartModel& c, double x) {
    for (const ChartBar& b : c.Series2.bars)
        if (b.x == x) return b.y;
    ADD_FAILURE() << "no bar at " << x;
    return -1;
}

// Bars must stand at consecutive X from `first`, ascending.
void expectBarsFrom(const ChartModel& c, int first, int count) {
    ASSERT_EQ(c.Series2.bars.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) EXPECT_EQ(c.Series2.bars[i].x, first + i);
}

void expectFixedAxis(const ChartModel& c, double lo, double hi) {
    EXPECT_FALSE(c.leftAxis.automatic);
    EXPECT_EQ(c.leftAxis.minimum, lo);
    EXPECT_EQ(c.leftAxis.maximum, hi);
}

// One draw the day before the window, one on its first day (SuperStar 0), one
// on its last day (SuperStar repeating a main number), one the day after.
std::vector<TZiehung> edgeHistory() {
    return {draw(kStart - 1, {1, 2, 3, 4, 5, 6, 7, 8}),
            draw(kStart, {10, 20, 30, 40, 50, 60, 70, 0}),
            draw(kEnd, {10, 11, 12, 13, 14, 15, 16, 10}),
            draw(kEnd + 1, {80, 81, 82, 83, 84, 85, 86, 87})};
}

const MessageTable kMessages = numberedMessages();

}  // namespace

TEST(Primes, TheTwentyFourPrimesOfOneToNinety) {
    int count = 0, last = 0;
    for (int n = 1; n <= 90; ++n)
        if (isPrime(n)) ++count, last = n;
    EXPECT_EQ(count, 24);
    EXPECT_EQ(last, 89);
    EXPECT_EQ(primzahlen(2, 3, 5, 7, 11, 13), 6);
    EXPECT_EQ(primzahlen(1, 4, 6, 8, 9, 89), 1);
    EXPECT_EQ(primzahlen(0, 1, 91, 97, 90, 4), 0);   // nothing above 90 is one of the 24
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    const struct { std::int64_t num, den, expected; } cases[] = {
        {285, 2, 142}, {287, 2, 144}, {1, 2, 0},   {3, 2, 2},       {5, 2, 2},
        {100, 12, 8},  {300, 24, 12}, {900, 24, 38}, {7, 3, 2},     {8, 3, 3},
        {0, 5, 0},     {10, 5, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(divideRoundHalfEven(c.num, c.den), c.expected) << c.num << "/" << c.den;
}

TEST(FrequencyStatistic, CountsAllEightNumbersWithTheStartDayIncluded) {
    ChartModel chart;
    chart.Series1.active = true;
    const FrequencyCounts c =
        frequencyStatistic(chart, edgeHistory(), kStart, kEnd, kMessages);

    EXPECT_EQ(c.draws, 2);
    EXPECT_TRUE(chart.Series2.active);
    EXPECT_FALSE(chart.Series1.active);
    EXPECT_FALSE(chart.Series1.marks);
    EXPECT_FALSE(chart.Series2.marks);
    expectBarsFrom(chart, 1, 90);
    EXPECT_EQ(barY(chart, 10), 3);   // main number twice, SuperStar once
    EXPECT_EQ(barY(chart, 70), 1);   // Jolly
    EXPECT_EQ(barY(chart, 16), 1);
    EXPECT_EQ(barY(chart, 1), 0);    // the day before the window
    EXPECT_EQ(barY(chart, 80), 0);   // the day after
    EXPECT_EQ(c.counter[0], 1);      // the SuperStar 0 lands in the hidden counter
    EXPECT_EQ(chart.Series2.bars[10].colour, Colour::Red);    // 11
    EXPECT_EQ(chart.Series2.bars[9].colour, Colour::Green);   // 10
    EXPECT_EQ(chart.Series2.bars[0].colour, Colour::Green);   // 1 is no prime
    EXPECT_EQ(chart.Series2.bars[88].colour, Colour::Red);    // 89
    expectFixedAxis(chart, 0, 3);
    EXPECT_TRUE(chart.bottomAxis.automatic);
    // Cross sums 210 and 75: the average 142.5 goes to the even 142.
    EXPECT_EQ(chart.bottomAxis.title, "M0     M1: 2    M2: 142");
    EXPECT_TRUE(chart.expectedLine.empty());
}

TEST(FrequencyStatistic, EmptyOrInvertedWindowGivesZeroBarsOnAZeroAxis) {
    for (auto [start, end] : {std::pair{kEnd + 5, kEnd + 9}, std::pair{kEnd, kStart}}) {
        ChartModel chart;
        frequencyStatistic(chart, edgeHistory(), start, end, kMessages);
        expectBarsFrom(chart, 1, 90);
        for (const ChartBar& b : chart.Series2.bars) EXPECT_EQ(b.y, 0);
        expectFixedAxis(chart, 0, 0);
        EXPECT_EQ(chart.bottomAxis.title, "M0     M1: 0    M2: -");
    }
}

TEST(FrequencyStatistic, EqualCountersGiveMinimumEqualToMaximum) {
    // 45 draws of eight numbers walk through 1..90 four times.
    std::vector<TZiehung> h;
    for (int d = 0; d < 45; ++d) {
        std::array<int, 8> n{};
        for (int i = 0; i < 8; ++i) n[i] = (8 * d + i) % 90 + 1;
        h.push_back(draw(kStart + d, n));
    }
    ChartModel chart;
    frequencyStatistic(chart, h, kStart, kStart + 100, kMessages);
    expectFixedAxis(chart, 4, 4);
    for (const ChartBar& b : chart.Series2.bars) EXPECT_EQ(b.y, 4);
}

TEST(OverdueStatistic, CountsDrawsSinceLastSeenWithTheStartDayExcluded) {
    ChartModel chart;
    overdueStatistic(chart, edgeHistory(), kStart, kEnd, kMessages);
    // Only the draw on the last day is in the window.
    expectBarsFrom(chart, 1, 90);
    EXPECT_EQ(barY(chart, 10), 1);
    EXPECT_EQ(barY(chart, 16), 1);   // Jolly
    EXPECT_EQ(barY(chart, 20), 2);   // drawn on the excluded start day
    EXPECT_EQ(barY(chart, 90), 2);
    expectFixedAxis(chart, 1, 2);
    EXPECT_EQ(chart.bottomAxis.title, "M28");
    EXPECT_EQ(chart.Series2.bars[1].colour, Colour::Red);

    // One day earlier both window draws count: the older one's numbers are 2 behind.
    overdueStatistic(chart, edgeHistory(), kStart - 1, kEnd, kMessages);
    EXPECT_EQ(barY(chart, 10), 1);
    EXPECT_EQ(barY(chart, 70), 2);
    EXPECT_EQ(barY(chart, 5), 3);
    expectFixedAxis(chart, 1, 3);

    overdueStatistic(chart, edgeHistory(), kEnd + 5, kEnd + 9, kMessages);
    for (const ChartBar& b : chart.Series2.bars) EXPECT_EQ(b.y, 1);
    expectFixedAxis(chart, 1, 1);
}

TEST(CrossSumStatistic, BarsSpanSmallestToLargestWithoutJollyOrSuperStar) {
    ChartModel chart;
    chart.setFixedLeftAxis(5, 9);
    crossSumStatistic(chart, edgeHistory(), kStart, kEnd, kMessages);
    // Start day excluded: only 10+11+...+15 = 75, a single bar.
    expectBarsFrom(chart, 75, 1);
    EXPECT_EQ(chart.Series2.bars[0].y, 1);
    EXPECT_EQ(chart.Series2.bars[0].colour, Colour::Default);
    EXPECT_TRUE(chart.leftAxis.automatic);
    EXPECT_EQ(chart.bottomAxis.title, "M13     M1: 1    M14: 75");

    crossSumStatistic(chart, edgeHistory(), kStart - 1, kEnd, kMessages);
    expectBarsFrom(chart, 75, 210 - 75 + 1);
    EXPECT_EQ(barY(chart, 75), 1);
    EXPECT_EQ(barY(chart, 150), 0);
    EXPECT_EQ(barY(chart, 210), 1);
    EXPECT_EQ(chart.bottomAxis.title, "M13     M1: 2    M14: 142");

    crossSumStatistic(chart, edgeHistory(), kEnd + 5, kEnd + 9, kMessages);
    EXPECT_TRUE(chart.Series2.bars.empty());
    EXPECT_EQ(chart.bottomAxis.title, "M13     M1: 0    M14: -");
}

TEST(CrossSumStatistic, ABrokenRecordAboveTheValidRangeStaysInsideTheCounters) {
    ChartModel chart;
    crossSumStatistic(chart, {draw(kEnd, {255, 255, 255, 255, 255, 255, 1, 1})}, kStart, kEnd, kMessages);
    ASSERT_FALSE(chart.Series2.bars.empty());
    EXPECT_EQ(chart.Series2.bars.back().x, 1530);
    EXPECT_EQ(chart.Series2.bars.back().y, 1);
}

namespace {
// A: five in a row 5..9, plus 40 whose neighbours are only Jolly and SuperStar.
// B: runs at both ends, 1-2 and 87..90. C on the excluded start day.
std::vector<TZiehung> groupHistory() {
    return {draw(kStart, {20, 21, 22, 23, 60, 70, 1, 0}),
            draw(kStart + 1, {7, 5, 9, 6, 8, 40, 41, 39}),
            draw(kEnd, {90, 1, 88, 2, 87, 89, 3, 0})};
}
}  // namespace

TEST(GroupStatistic, RunsCountInsideLongerRunsAndOnlyAmongMainNumbers) {
    const struct {
        int size;
        int bars;
        int found;
        std::vector<int> starts;
        std::string caption;
    } cases[] = {
        {2, 89, 8, {1, 5, 6, 7, 8, 87, 88, 89}, "M1 :2   M9 :8"},
        {3, 88, 5, {5, 6, 7, 87, 88}, "M1 : 2   M11 M10 :5"},
        {4, 90, 3, {5, 6, 87}, "M1: 2   M15 M10 : 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        ChartModel chart;
        const GroupCounts g = groupStatistic(chart, groupHistory(), kStart, kEnd, c.size, kMessages);
        EXPECT_EQ(g.draws, 2);
        EXPECT_EQ(g.found, c.found);
        EXPECT_EQ(g.lastDraw, 2);
        expectBarsFrom(chart, 1, c.bars);
        for (const ChartBar& b : chart.Series2.bars) {
            const bool expected =
                std::find(c.starts.begin(), c.starts.end(), static_cast<int>(b.x)) != c.starts.end();
            EXPECT_EQ(b.y, expected ? 1 : 0) << "bar " << b.x;
            EXPECT_EQ(b.colour, Colour::Default);
        }
        if (c.size == 4)
            EXPECT_TRUE(chart.leftAxis.automatic);
        else
            expectFixedAxis(chart, 0, 1);
        EXPECT_EQ(chart.bottomAxis.title, c.caption);
    }
}

TEST(GroupStatistic, EmptyWindowGivesZeroBarsOnAZeroAxis) {
    for (int size : {2, 3}) {
        ChartModel chart;
        const GroupCounts g = groupStatistic(chart, groupHistory(), kEnd, kEnd + 5, size, kMessages);
        EXPECT_EQ(g.lastDraw, -1);
        expectFixedAxis(chart, 0, 0);
        for (const ChartBar& b : chart.Series2.bars) EXPECT_EQ(b.y, 0);
    }
}

TEST(GroupStatistic, BrokenRecordsFormRunsOnlyFromTheirNumbersOfOneToNinety) {
    // A main number 0 or 200 belongs to no run; a repeated 30 is still one number.
    const std::vector<TZiehung> h{draw(kEnd, {0, 5, 6, 30, 30, 200, 31, 29})};
    const GroupCounts g = countGroups(h, {kStart, kEnd, false}, 2);
    EXPECT_EQ(g.counter[5], 1);
    EXPECT_EQ(g.found, 1);
    EXPECT_EQ(countGroups({draw(kEnd, {88, 89, 90, 0, 0, 0, 1, 1})}, {kStart, kEnd, false}, 3).found, 1);
}

namespace {
std::string propertyCaption(DrawProperty p, std::vector<TZiehung> h) {
    ChartModel chart;
    propertyStatistic(chart, h, kStart, kEnd, p, kMessages);
    return chart.bottomAxis.title;
}
}  // namespace

TEST(PropertyStatistic, OneDrawInEachOfThePropertyCharts) {
    const std::vector<TZiehung> h{draw(kStart, {40, 42, 44, 46, 48, 50, 1, 2}),   // start day: out
                                  draw(kEnd, {2, 3, 5, 7, 11, 13, 4, 6})};
    const struct { DrawProperty p; int bar; } cases[] = {
        {DrawProperty::Primes, 6}, {DrawProperty::Odd, 5}, {DrawProperty::Even, 1}};
    for (const auto& c : cases) {
        ChartModel chart;
        const PropertyCounts pc = propertyStatistic(chart, h, kStart, kEnd, c.p, kMessages);
        EXPECT_EQ(pc.draws, 1);
        EXPECT_EQ(pc.lastDraw, 1);
        expectBarsFrom(chart, 0, 7);
        for (const ChartBar& b : chart.Series2.bars) {
            EXPECT_EQ(b.y, b.x == c.bar ? 1 : 0);
            EXPECT_EQ(b.colour, Colour::Default);
        }
        expectFixedAxis(chart, 0, 1);
    }
    EXPECT_EQ(propertyCaption(DrawProperty::Primes, h), "M44 1 M1.  100% waren Primzahlen.");
    EXPECT_EQ(propertyCaption(DrawProperty::Odd, h), "M46 1 M1.  83% M47.");
    EXPECT_EQ(propertyCaption(DrawProperty::Even, h), "M48 1 M1. 17% M49.");
}

TEST(PropertyStatistic, ShareIsRoundedWithHalvesToEven) {
    // One prime among twelve numbers: 8.33 -> 8.
    EXPECT_EQ(propertyCaption(DrawProperty::Primes, {draw(kEnd - 1, {2, 4, 6, 8, 10, 12, 3, 5}),
                                                     draw(kEnd, {1, 4, 6, 8, 9, 10, 3, 5})}),
              "M44 2 M1.  8% waren Primzahlen.");
    // Four draws: 3 primes of 24 = 12.5 -> 12, 9 of 24 = 37.5 -> 38.
    std::vector<TZiehung> h(4, draw(kEnd, {4, 6, 8, 9, 10, 12, 1, 1}));
    for (int i = 0; i < 3; ++i) h[i].Zahlen[0] = 2;
    EXPECT_EQ(propertyCaption(DrawProperty::Primes, h), "M44 4 M1.  12% waren Primzahlen.");
    for (int i = 0; i < 3; ++i) h[i].Zahlen[1] = 3, h[i].Zahlen[2] = 5;
    EXPECT_EQ(propertyCaption(DrawProperty::Primes, h), "M44 4 M1.  38% waren Primzahlen.");
    EXPECT_EQ(propertyCaption(DrawProperty::Primes, {}), "M44 0 M1.  -% waren Primzahlen.");
}

TEST(PropertyStatistic, OddAndEvenAreMirrorImages) {
    std::vector<TZiehung> h;
    unsigned x = 12345;
    for (int d = 0; d < 300; ++d) {
        std::array<int, 8> n{};
        for (int& v : n) v = (x = x * 1103515245u + 12345u) >> 16 & 0xFF;   // any bytes
        h.push_back(draw(kStart + 1 + d * 0.01, n));
    }
    const PropertyCounts odd = countProperty(h, {kStart, kEnd, false}, DrawProperty::Odd);
    const PropertyCounts even = countProperty(h, {kStart, kEnd, false}, DrawProperty::Even);
    for (int g = 0; g <= 6; ++g) EXPECT_EQ(odd.counter[g], even.counter[6 - g]);
    auto share = [&](DrawProperty p) {
        const std::string t = propertyCaption(p, h);
        return std::stoi(t.substr(t.find(".  ") != std::string::npos ? t.find(".  ") + 3 : t.find(". ") + 2));
    };
    const int total = share(DrawProperty::Odd) + share(DrawProperty::Even);
    EXPECT_GE(total, 99);
    EXPECT_LE(total, 101);
}

TEST(SheetStatistic, CountsTheSheetUntilTheFirstNonNumber) {
    std::vector<std::string> fields(72, "0");
    for (int r = 0; r < 12; ++r)
        for (int f = 0; f < 6; ++f) fields[6 * r + f] = std::to_string(10 + r * 6 + f);   // 10..81
    fields[6 * 2 + 3] = fields[6 * 5] = fields[6 * 11 + 5] = "7";
    ChartModel chart;
    sheetStatistic(chart, fields, kMessages);
    expectBarsFrom(chart, 1, 90);
    EXPECT_EQ(barY(chart, 7), 3);
    EXPECT_EQ(chart.Series2.bars[6].colour, Colour::Red);
    EXPECT_EQ(chart.Series2.bars[7].colour, Colour::Green);
    EXPECT_EQ(chart.bottomAxis.title, "M29");
    expectFixedAxis(chart, 0, 3);

    const struct {
        std::vector<std::string> fields;
        std::array<int, 4> at;   // counts of 5, 6, 7, 8
    } cases[] = {
        {{"5", "6", "abc", "7", "8"}, {1, 1, 0, 0}},          // stops at "abc"
        {{"5", "0", "0", "91", "-3", "6", "8"}, {1, 1, 0, 1}},   // 0 and out-of-range count nowhere
        {{"", "5", "6"}, {0, 0, 0, 0}},                       // empty first field
        {{"5", "6.0", "6"}, {1, 0, 0, 0}},
        {{" 7", "+8", "5 "}, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        sheetStatistic(chart, c.fields, kMessages);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(barY(chart, 5 + i), c.at[i]) << c.fields[0] << " / " << 5 + i;
    }
    sheetStatistic(chart, {""}, kMessages);
    expectFixedAxis(chart, 0, 0);
}
