#include <gtest/gtest.h>

#include <algorithm>

#include "support/Draws.h"
#include "tips/ConstraintCount.h"

using namespace quintaro;

namespace {

// Every row of a small game tested one by one.
ConstraintCounts bruteForce(const ConstraintSettings& s) {
    ConstraintCounts c;
    std::vector<bool> pick(static_cast<std::size_t>(s.numbers), false);
    std::fill(pick.end() - 6, pick.end(), true);
    do {
        std::array<int, 6> row{};
        std::size_t k = 0;
        for (int i = 0; i < s.numbers; ++i)
            if (pick[static_cast<std::size_t>(i)]) row[k++] = i + 1;
        ++c.total;
        bool all = true;
        for (int t = 0; t < kRowOnlyTestCount; ++t) {
            const bool ok = rowPasses(s, row, static_cast<RowOnlyTest>(t));
            c.passing[static_cast<std::size_t>(t)] += ok;
            if (s.on(static_cast<RowOnlyTest>(t))) all = all && ok;
        }
        c.passingAll += all;
    } while (std::next_permutation(pick.begin(), pick.end()));
    return c;
}

}  // namespace

TEST(ConstraintCount, EqualsTestingEveryRowOfASmallGame) {
    ConstraintSettings base;
    base.numbers = 22;
    base.crossMin = 30;
    base.crossMax = 100;
    base.drawNumbers = {std::vector<int>{3, 7, 8, 15, 20, 21, 2, 0}, {1, 2, 3, 4, 5, 6}, {9, 9, 10, 30, 11, 12}};
    auto with = [&](auto change) {
        ConstraintSettings s = base;
        change(s);
        return s;
    };
    const struct {
        const char* what;
        ConstraintSettings s;
    } cases[] = {
        {"defaults", base},
        {"forced pair without runs", with([](ConstraintSettings& s) { s.forcedPair = true; })},
        {"forced pair with runs allowed", with([](ConstraintSettings& s) { s.forcedPair = true; s.noRuns = false; })},
        {"primes, even and odd", with([](ConstraintSettings& s) {
             s.primesOn = s.evenOn = s.oddOn = true;
             s.primesMin = 2;
             s.evenMin = 3;
             s.oddMin = 2;
         })},
        {"draws off, wide cross sum", with([](ConstraintSettings& s) {
             s.drawOn = {false, true, false};
             s.drawMax = {0, 3, 0};
             s.crossMin = 21;
             s.crossMax = 525;
         })},
        {"narrow cross sum", with([](ConstraintSettings& s) { s.crossMin = s.crossMax = 66; })},
    };
    for (const auto& c : cases) {
        const ConstraintCounts fast = countPassingRows(c.s);
        const ConstraintCounts slow = bruteForce(c.s);
        EXPECT_EQ(fast.total, slow.total) << c.what;
        EXPECT_EQ(fast.passing, slow.passing) << c.what;
        EXPECT_EQ(fast.passingAll, slow.passingAll) << c.what;
    }
}

TEST(ConstraintCount, TheRealGameWithTheShippedSettings) {
    ConstraintSettings s;   // the shipped defaults: cross sum 50..450, no runs, draw limits 0, 1, 2
    s.drawNumbers = {std::vector<int>{5, 17, 23, 41, 66, 80, 9, 33}, {1, 2, 3, 4, 5, 6, 7, 8}, {10, 20, 30, 40, 50, 60, 70, 80}};
    const ConstraintCounts c = countPassingRows(s);
    EXPECT_EQ(c.total, 622614630u);
    // At least one pair of neighbours: all rows but the C(85,6) with gaps everywhere.
    EXPECT_EQ(c.passing[static_cast<std::size_t>(RowOnlyTest::ForcedPair)], 622614630u - 437353560u);
    // None of the eight numbers of the last draw: C(82,6).
    EXPECT_EQ(c.passing[static_cast<std::size_t>(RowOnlyTest::LastDraw)], 350161812u);
    for (int t = 0; t < kRowOnlyTestCount; ++t)
        if (s.on(static_cast<RowOnlyTest>(t))) {
            EXPECT_LE(c.passingAll, c.passing[static_cast<std::size_t>(t)]);
        }
    EXPECT_GT(c.passingAll, 0u);
}

TEST(ConstraintCount, PastDrawsAreTestedAgainstTheThreeDrawsBeforeThem) {
    ConstraintSettings s;
    s.drawMax = {1, 5, 5};
    std::vector<TZiehung> draws{
        test::draw(100, {1, 2, 3, 40, 50, 60, 70, 80}),     // before the window
        test::draw(101, {4, 5, 6, 41, 51, 61, 71, 81}),     // a run of three: fails noRuns
        test::draw(102, {4, 5, 20, 41, 52, 62, 72, 82}),    // shares 4, 5 and 41 with the draw before: fails lastDraw
        test::draw(103, {10, 22, 33, 44, 55, 66, 77, 88}),  // passes everything
    };
    const PastDrawShares p = pastDrawShares(s, draws, 100, 103, false);
    EXPECT_EQ(p.window, 3);
    EXPECT_EQ(p.passing[static_cast<std::size_t>(RowOnlyTest::NoRuns)], 2);
    EXPECT_EQ(p.passing[static_cast<std::size_t>(RowOnlyTest::LastDraw)], 2);
    EXPECT_EQ(p.passingAll, 1);
}
