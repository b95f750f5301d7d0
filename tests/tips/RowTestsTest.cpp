// The row tests case by case. Every verdict is taken from the fast tests and
// from the plain reference, which must agree.

#include <gtest/gtest.h>

#include "tips/RowTests.h"
#include "tips/RowTestsOracle.h"
#include "tips/TipFixtures.h"

using namespace quintaro;
using namespace quintaro::test;

namespace {

constexpr double D = 45000;   // the selected draw date of the fixtures

struct Rows {
    TipWindow w;
    std::array<Reihe, 12> done{};
    int R = 0;
    RecentDraws recent;

    explicit Rows(const std::vector<TZiehung>& history = {}) : w(history) {
        w.c("DateTimePicker1").date = D;
        w.c("DateTimePicker2").date = D - 1000;
        // Every test off and the widest cross-sum range, so each case switches
        // on only what it is about.
        for (const char* box : {"CheckBox3", "CheckBox24", "CheckBox8", "CheckBox18", "CheckBox4", "CheckBox5",
                                "CheckBox23", "CheckBox25", "CheckBox26", "CheckBox28", "CheckBox16", "CheckBox9",
                                "CheckBox22"})
            w.check(box, false);
        w.spin("UpDown1", 21);
        w.spin("UpDown2", 525);
    }
    bool verdict(const Reihe& c) {
        int qs = 0;
        for (int x : c) qs += x;
        LiteralRowTest literal(w.m);
        const bool plain = literal.test(c, qs, done, R, recent.draw);
        RowTester fast(w.m, std::make_shared<DrawHistory>(DrawFile::read(w.m.drawFilePath()).draws), recent);
        const bool quick = fast.test(c, qs, done, R);
        fast.flush();
        EXPECT_EQ(quick, plain) << "fast and plain tests disagree";
        return quick;
    }
};

}  // namespace

TEST(RowTests, OverlapWithTheCompletedRows) {
    const struct {
        const char* what;
        bool maxOn;
        int max;
        bool minOn;
        int min;
        std::vector<Reihe> done;
        bool accepted;
    } cases[] = {
        {"shares 4 and 0: minO 0", true, 3, false, 0, {{1, 2, 3, 4, 5, 6}, {10, 11, 12, 13, 14, 15}}, true},
        {"shares 4, 0, 4: still minO 0", true, 3, false, 0,
         {{1, 2, 3, 4, 5, 6}, {10, 11, 12, 13, 14, 15}, {1, 2, 3, 4, 40, 50}}, true},
        {"shares 4 with both: minO 4 > 3", true, 3, false, 0, {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 7, 8}}, false},
        {"minO 4 within a maximum of 4", true, 4, false, 0, {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 7, 8}}, true},
        {"shares 0 and 1 below a minimum of 2", false, 0, true, 2, {{10, 11, 12, 13, 14, 15}, {1, 9, 18, 27, 36, 45}},
         false},
        {"shares 0 and 2: maxO reaches the minimum", false, 0, true, 2,
         {{10, 11, 12, 13, 14, 15}, {1, 2, 18, 27, 36, 45}}, true},
        {"unfilled rows share nothing", false, 0, true, 1, {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}, false},
        {"one completed row is never compared", true, 0, true, 5, {{1, 2, 3, 4, 20, 30}}, true},
    };
    for (const auto& c : cases) {
        Rows t;
        t.w.check("CheckBox3", c.maxOn);
        t.w.spin("UpDown3", c.max);
        t.w.check("CheckBox24", c.minOn);
        t.w.spin("UpDown9", c.min);
        t.R = static_cast<int>(c.done.size());
        for (std::size_t i = 0; i < c.done.size(); ++i) t.done[i] = c.done[i];
        EXPECT_EQ(t.verdict({1, 2, 3, 4, 20, 30}), c.accepted) << c.what;
    }
}

TEST(RowTests, PairsRunsAndCrossSum) {
    const struct {
        const char* box;
        Reihe c;
        bool accepted;
    } cases[] = {
        {"CheckBox8", {3, 4, 20, 33, 51, 70}, true},
        {"CheckBox8", {3, 5, 20, 33, 51, 70}, false},
        {"CheckBox18", {10, 11, 12, 40, 50, 60}, false},
        {"CheckBox18", {10, 11, 13, 14, 50, 60}, true},
        {"CheckBox18", {1, 2, 3, 4, 50, 60}, false},
        {"", {1, 2, 3, 4, 5, 6}, false},            // cross sum 21
        {"", {1, 2, 4, 5, 8, 29}, false},           // 49
        {"", {1, 2, 4, 5, 8, 30}, true},            // 50
        {"", {56, 60, 70, 86, 88, 90}, true},       // 450
        {"", {57, 60, 70, 86, 88, 90}, false},      // 451
    };
    for (const auto& c : cases) {
        Rows t;
        if (*c.box) {
            t.w.check(c.box, true);
        } else {   // the shipped cross-sum range
            t.w.spin("UpDown1", 50);
            t.w.spin("UpDown2", 450);
        }
        EXPECT_EQ(t.verdict(c.c), c.accepted) << c.box << " " << c.c[0] << " " << c.c[1] << " " << c.c[5];
    }
}

TEST(RowTests, RecentDrawsCountJollyAndSuperStarOnlyWhenAsked) {
    const std::array<int, 8> draw{5, 17, 23, 41, 66, 80, 9, 33};
    const struct {
        int which;   // 0 last, 1 second-last, 2 third-last
        bool jollySuper;
        int limit;
        bool accepted;
    } cases[] = {
        {0, true, 1, false}, {0, false, 1, true}, {0, true, 2, true},  {0, true, 0, true},   // a limit 0 tests nothing
        {1, true, 1, false}, {1, false, 1, true}, {2, true, 1, false}, {2, false, 1, true},
    };
    const char* box[3] = {"CheckBox4", "CheckBox5", "CheckBox23"};
    const char* ud[3] = {"UpDown4", "UpDown5", "UpDown11"};
    for (const auto& c : cases) {
        Rows t;
        t.w.check(box[c.which], true);
        t.w.spin(ud[c.which], c.limit);
        t.w.check("CheckBox17", c.jollySuper);
        t.recent.draw[static_cast<std::size_t>(c.which)] = draw;
        EXPECT_EQ(t.verdict({5, 9, 20, 30, 40, 50}), c.accepted)
            << "draw " << c.which << " limit " << c.limit << " J/S " << c.jollySuper;
    }
}

TEST(RowTests, MinimumCountsOfEvenOddAndPrimeNumbers) {
    const Reihe c{2, 3, 5, 9, 10, 20};   // 3 even, 3 odd, 3 primes
    const struct {
        const char* box;
        const char* ud;
        int minimum;
        bool accepted;
    } cases[] = {
        {"CheckBox25", "UpDown15", 3, true}, {"CheckBox25", "UpDown15", 4, false},
        {"CheckBox26", "UpDown16", 3, true}, {"CheckBox26", "UpDown16", 4, false},
        {"CheckBox22", "UpDown10", 3, true}, {"CheckBox22", "UpDown10", 4, false},
    };
    for (const auto& k : cases) {
        Rows t;
        t.w.check(k.box, true);
        t.w.spin(k.ud, k.minimum);
        EXPECT_EQ(t.verdict(c), k.accepted) << k.box << " " << k.minimum;
    }
}

TEST(RowTests, RecentHitsLookAboutThreeDrawsAWeekBack) {
    // 100 draws stand for 100 / 3 x 7 = 233.3 days up to the selected date.
    const Reihe c{3, 14, 27, 50, 60, 70};
    const struct {
        double day;
        bool accepted;
    } cases[] = {{D - 233, false}, {D - 234, true}, {D, false}, {D + 1, true}};
    for (const auto& k : cases) {
        Rows t({draw(D - 400, {1, 2, 4, 5, 6, 7, 8, 9}), draw(k.day, {3, 14, 27, 40, 41, 42, 43, 44}),
                draw(D + 10, {1, 2, 4, 5, 6, 7, 8, 9})});
        t.w.check("CheckBox28", true);
        t.w.spin("UpDown17", 3);
        t.w.spin("UpDown18", 100);
        t.w.m.Datum1 = -1;
        EXPECT_EQ(t.verdict(c), k.accepted) << "three hits on day " << k.day - D;
        EXPECT_EQ(t.w.m.dfb, D);
        // The scan stops at the draw with the hits; without a window draw it
        // leaves the current draw alone.
        EXPECT_EQ(t.w.m.Datum1, k.accepted ? -1 : k.day);
    }
}

TEST(RowTests, HistoryWindowStartsAfterTheChartDateAndCountsJollyAndSuperStar) {
    const Reihe c{3, 14, 27, 45, 60, 70};
    const struct {
        const char* what;
        double day;
        std::array<int, 8> draw;
        bool jollySuper;
        bool accepted;
    } cases[] = {
        {"four hits on the window start", D - 1000, {3, 14, 27, 45, 1, 2, 8, 9}, true, true},
        {"four hits the day after", D - 999, {3, 14, 27, 45, 1, 2, 8, 9}, true, false},
        {"four hits on the selected date", D, {3, 14, 27, 45, 1, 2, 8, 9}, true, false},
        {"three hits and the Jolly", D - 10, {3, 14, 27, 1, 2, 4, 60, 9}, true, false},
        {"three hits, the Jolly not counted", D - 10, {3, 14, 27, 1, 2, 4, 60, 9}, false, true},
        {"a SuperStar repeating a hit counts again", D - 10, {3, 14, 27, 1, 2, 4, 8, 27}, true, false},
        {"... and not without Jolly and SuperStar", D - 10, {3, 14, 27, 1, 2, 4, 8, 27}, false, true},
    };
    for (const auto& k : cases) {
        Rows t({draw(k.day, k.draw)});
        t.w.check("CheckBox9", true);
        t.w.spin("UpDown6", 4);
        t.w.check("CheckBox17", k.jollySuper);
        EXPECT_EQ(t.verdict(c), k.accepted) << k.what;
        EXPECT_EQ(t.w.m.aktDatum, D - 1000) << k.what;
    }
}

TEST(RowTests, AHistoryTestLeavesTheChartEmptyAndTheStoppingDrawCurrent) {
    Rows t({draw(D - 20, {1, 2, 4, 5, 6, 7, 8, 9}), draw(D - 10, {3, 14, 27, 45, 1, 2, 8, 9}),
            draw(D - 5, {30, 31, 32, 33, 34, 35, 36, 37})});
    t.w.m.Chart1.begin();
    t.w.m.Chart1.addBar(1, 5, Colour::Red);
    t.w.m.Chart1.Series1.active = true;
    t.w.check("CheckBox9", true);
    t.w.spin("UpDown6", 4);
    EXPECT_FALSE(t.verdict({3, 14, 27, 45, 60, 70}));
    EXPECT_TRUE(t.w.m.Chart1.Series2.bars.empty());
    EXPECT_FALSE(t.w.m.Chart1.Series1.active);
    EXPECT_TRUE(t.w.m.Chart1.Series2.active);
    EXPECT_EQ(t.w.m.Datum1, D - 10);
    EXPECT_EQ(t.w.m.Zahl[4], 45);
    EXPECT_EQ(t.w.m.Gewinn, 4);
    // An empty window scans nothing and leaves the current draw alone.
    t.w.c("DateTimePicker2").date = D;
    t.w.m.Datum1 = 123;
    EXPECT_TRUE(t.verdict({3, 14, 27, 45, 60, 70}));
    EXPECT_EQ(t.w.m.Datum1, 123);
}

TEST(RowTests, NamedScansReadTheDrawFileOutsideACalculation) {
    Rows t({draw(D - 3, {3, 14, 27, 1, 2, 4, 8, 9})});
    t.w.check("CheckBox17", false);
    EXPECT_FALSE(t.w.m.dreierodervierer(3, 14, 27, 50, 60, 70, 3, 100));
    EXPECT_TRUE(t.w.m.dreierodervierer(3, 14, 27, 50, 60, 70, 4, 100));
    EXPECT_TRUE(t.w.m.dreierodervierer(3, 14, 27, 50, 60, 70, 3, 1));   // 2.3 days: the draw lies before
    t.w.spin("UpDown6", 3);
    EXPECT_FALSE(t.w.m.Secheroderfuenfer(3, 14, 27, 50, 60, 70));
    t.w.spin("UpDown6", 4);
    EXPECT_TRUE(t.w.m.Secheroderfuenfer(3, 14, 27, 50, 60, 70));
}

TEST(RowTests, SpinnerCouplingsSetRangesAndLeaveThePositions) {
    // Each case starts from the shipped settings (maximum overlap 3, minimum
    // overlap 2, even and odd minimums 2), steps the spinners in order and
    // looks at one spinner afterwards: its range follows the coupling, its
    // position (and the value the settings keep) stays what it was.
    const struct {
        const char* what;
        std::vector<std::pair<const char*, int>> steps;
        const char* spinner;
        const char* edit;
        int min, max, position;
    } cases[] = {
        {"minimum raised to 2: the maximum starts there", {{"UpDown9", 2}}, "UpDown3", "Edit39", 2, 5, 3},
        {"minimum raised above the maximum: the maximum stays 3", {{"UpDown9", 4}}, "UpDown3", "Edit39", 4, 5, 3},
        {"maximum stepped to 4: the minimum ends there", {{"UpDown3", 4}}, "UpDown9", "Edit88", 0, 4, 2},
        {"maximum stepped below the minimum: the minimum stays 4",
         {{"UpDown9", 4}, {"UpDown3", 3}}, "UpDown9", "Edit88", 0, 3, 4},
        {"odd minimum 4: at most two even", {{"UpDown16", 4}, {"UpDown15", 1}}, "UpDown15", "Edit89", 0, 2, 1},
        {"even minimum above six minus the odd one stays", {{"UpDown15", 4}, {"UpDown16", 3}}, "UpDown16", "Edit90",
         0, 2, 3},
        // Only a position outside its design range could push a bound past
        // the other; the bound is held there so the spinner keeps a value.
        {"odd minimum beyond six: the even range shrinks to its minimum", {{"UpDown16", 7}, {"UpDown15", 1}},
         "UpDown15", "Edit89", 0, 0, 1},
    };
    for (const auto& c : cases) {
        TipWindow w({});
        for (const auto& [ud, position] : c.steps) {
            w.spin(ud, position);
            ASSERT_TRUE(w.m.dispatch("Form1", ud, Event::Change)) << ud;
        }
        const Control& u = w.c(c.spinner);
        EXPECT_EQ(u.min, c.min) << c.what;
        EXPECT_EQ(u.max, c.max) << c.what;
        EXPECT_EQ(u.position, c.position) << c.what;
        EXPECT_EQ(w.c(c.edit).text, std::to_string(c.position)) << c.what;
    }
}
