/*
 * Checks sheetOdds and randomSheetOdds against counts made independently of them. For a 16-number
 * game, bruteForce enumerates every draw, and its tallies are compared with the library's results
 * as exact cross-multiplied fractions. A single row of the 90-number game is checked against
 * hypergeometric counts. Random-row figures are checked as the mean over every two-row sheet of a
 * 9-number game. A seeded simulation of the full game must land within five standard deviations of
 * three computed probabilities.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "evaluate/Odds.h"

using namespace quintaro;

namespace {

// Every draw of a small game counted one by one: six of `n`, the Jolly from
// the rest, the SuperStar from all `n`.
struct Brute {
    // plain counts draws in which at least one row reaches class k; star counts (draw, SuperStar)
    // pairs in which a single row both reaches the class and holds the SuperStar, so its
    // denominator is draws times n.
    std::array<std::uint64_t, kHitClassCount> plain{}, star{};
    // jollyDraws counts (draw, Jolly) pairs; the Jolly is taken only from undrawn numbers, so each
    // draw adds n - 6.
    std::uint64_t draws = 0, jollyDraws = 0;
};

Brute bruteForce(const std::vector<TipRow>& rows, int n) {
    Brute b;
    std::vector<bool> pick(static_cast<std::size_t>(n), false);
    // next_permutation starts from the smallest arrangement, with the six trues at the end, so the
    // loop visits each of the C(n,6) subsets exactly once; for n = 16 that is 8008 draws.
    std::fill(pick.end() - 6, pick.end(), true);
    do {
        // Indexed by number from 1 to n with slot 0 unused, so a row's numbers index it directly.
        std::vector<bool> drawn(static_cast<std::size_t>(n + 1), false);
        for (int i = 0; i < n; ++i) drawn[static_cast<std::size_t>(i + 1)] = pick[static_cast<std::size_t>(i)];
        std::vector<int> hits;
        for (const auto& r : rows) {
            int h = 0;
            for (int x : r) h += drawn[static_cast<std::size_t>(x)];
            hits.push_back(h);
        }
        ++b.draws;
        auto holds = [&](std::size_t r, int x) { return std::find(rows[r].begin(), rows[r].end(), x) != rows[r].end(); };
        // Classes are cumulative: a row with four hits counts in TwoPlus, ThreePlus and FourPlus.
        // FiveJolly falls to the default and is counted separately below.
        auto inClass = [&](std::size_t r, int k) {
            switch (static_cast<HitClass>(k)) {
            case HitClass::TwoPlus: return hits[r] >= 2;
            case HitClass::ThreePlus: return hits[r] >= 3;
            case HitClass::FourPlus: return hits[r] >= 4;
            case HitClass::FivePlus: return hits[r] >= 5;
            case HitClass::Six: return hits[r] == 6;
            default: return false;
            }
        };
        for (int k = 0; k < kHitClassCount; ++k) {
            if (k == static_cast<int>(HitClass::FiveJolly)) continue;
            bool any = false;
            for (std::size_t r = 0; r < rows.size(); ++r) any = any || inClass(r, k);
            b.plain[static_cast<std::size_t>(k)] += any;
            // The SuperStar may be any of the n numbers, drawn ones included.
            for (int s = 1; s <= n; ++s) {
                bool hit = false;
                // The same row must both be in the class and hold s; one row in the class plus
                // another row holding s does not count.
                for (std::size_t r = 0; r < rows.size(); ++r) hit = hit || (inClass(r, k) && holds(r, s));
                b.star[static_cast<std::size_t>(k)] += hit;
            }
        }
        const auto fj = static_cast<std::size_t>(HitClass::FiveJolly);
        for (int j = 1; j <= n; ++j) {
            if (drawn[static_cast<std::size_t>(j)]) continue;
            ++b.jollyDraws;
            // Exactly five hits are needed, so a six-hit row can never win the Jolly class.
            auto wins = [&](std::size_t r) { return hits[r] == 5 && holds(r, j); };
            bool any = false;
            for (std::size_t r = 0; r < rows.size(); ++r) any = any || wins(r);
            b.plain[fj] += any;
            for (int s = 1; s <= n; ++s) {
                bool hit = false;
                for (std::size_t r = 0; r < rows.size(); ++r) hit = hit || (wins(r) && holds(r, s));
                b.star[fj] += hit;
            }
        }
    } while (std::next_permutation(pick.begin(), pick.end()));
    return b;
}

double ratio(std::uint64_t a, std::uint64_t b) { return static_cast<double>(a) / static_cast<double>(b); }

}  // namespace

TEST(SheetOdds, EqualABruteForceCountOfASmallGame) {
    const int n = 16;
    const struct {
        const char* what;
        std::vector<TipRow> rows;
    } cases[] = {
        {"one row", {{1, 2, 3, 4, 5, 6}}},
        {"two disjoint rows", {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}},
        {"overlapping rows", {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 7}, {5, 6, 7, 8, 9, 10}}},
        {"a repeated row and a row sharing one number",
         {{3, 9, 12, 14, 15, 16}, {16, 15, 14, 12, 9, 3}, {1, 2, 4, 5, 6, 16}, {1, 7, 8, 10, 11, 13}}},
    };
    for (const auto& c : cases) {
        const OddsResult odds = sheetOdds(c.rows, GameShape{n});
        const Brute b = bruteForce(c.rows, n);
        EXPECT_EQ(odds.outcomes, b.draws) << c.what;
        for (std::size_t k = 0; k < kHitClassCount; ++k) {
            const bool jolly = k == static_cast<std::size_t>(HitClass::FiveJolly);
            // Jolly fractions are measured over (draw, Jolly) pairs, not over draws.
            const std::uint64_t total = jolly ? b.jollyDraws : b.draws;
            // Exact fractions: cross-multiplied in 128 bits.
            EXPECT_EQ(static_cast<unsigned __int128>(odds.sheet[k].count) * total,
                      static_cast<unsigned __int128>(b.plain[k]) * odds.sheet[k].total)
                << c.what << " " << hitClassKey(static_cast<HitClass>(k));
            // The brute-force SuperStar count is over draws times n pairs, hence the extra factor
            // n.
            EXPECT_EQ(static_cast<unsigned __int128>(odds.withSuperStar[k].count) * total * n,
                      static_cast<unsigned __int128>(b.star[k]) * odds.withSuperStar[k].total)
                << c.what << " " << hitClassKey(static_cast<HitClass>(k)) << " with SuperStar";
        }
    }
}

TEST(SheetOdds, OneRowIsTheHypergeometricCountAndRowsThatAreNoTipsAreLeftOut) {
    // 6 hits: 1 / C(90,6); 5 + Jolly: 6 * 84 / C(90,6) / 84.
    const OddsResult one = sheetOdds({{3, 17, 25, 40, 61, 88}, {0, 0, 0, 0, 0, 0}, {1, 1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 91}});
    EXPECT_EQ(one.rows, 1);
    EXPECT_EQ(one.outcomes, 622614630u);
    EXPECT_EQ(one.sheet[static_cast<std::size_t>(HitClass::Six)], (Fraction{1, 622614630}));
    // 6 * 84 / C(90,6) / 84 reduces to 6 / 622614630, which is 1 / 103769105.
    EXPECT_EQ(one.sheet[static_cast<std::size_t>(HitClass::FiveJolly)], (Fraction{1, 103769105}));
    // Five or more hits means 6 * 84 draws with exactly five (five of the row plus one of the 84
    // other numbers) plus the one six-hit draw. The check cross-multiplies because the stored
    // fraction need not be reduced.
    EXPECT_EQ(one.sheet[static_cast<std::size_t>(HitClass::FivePlus)].count * 622614630ull,
              (6ull * 84 + 1) * one.sheet[static_cast<std::size_t>(HitClass::FivePlus)].total);
    // The random figures for one row equal any single row's.
    const RandomOdds r = randomSheetOdds(1);
    for (std::size_t k = 0; k < kHitClassCount; ++k) {
        EXPECT_NEAR(r.value[k], one.sheet[k].value(), 1e-15);
        EXPECT_NEAR(r.withSuperStar[k], one.withSuperStar[k].value(), 1e-15);
    }
    // No tip at all: nothing can be won.
    const OddsResult none = sheetOdds({{0, 0, 0, 0, 0, 0}});
    // With no valid row the sheet's count is zero.
    EXPECT_EQ(none.rows, 0);
    EXPECT_EQ(none.sheet[0].count, 0u);
}

TEST(SheetOdds, RandomRowsAreTheMeanOverEverySheetOfThatManyRows) {
    // A game of 9 numbers: every ordered pair of its 84 rows is a sheet.
    const GameShape small{9};
    std::vector<TipRow> all;
    std::vector<bool> pick(9, false);
    std::fill(pick.end() - 6, pick.end(), true);
    do {
        TipRow row{};
        std::size_t k = 0;
        for (int i = 0; i < 9; ++i)
            if (pick[static_cast<std::size_t>(i)]) row[k++] = i + 1;
        all.push_back(row);
    } while (std::next_permutation(pick.begin(), pick.end()));
    std::array<double, kHitClassCount> mean{}, meanStar{};
    for (const auto& a : all)
        for (const auto& b : all) {
            const OddsResult o = sheetOdds({a, b}, small);
            for (std::size_t k = 0; k < kHitClassCount; ++k) {
                mean[k] += o.sheet[k].value();
                meanStar[k] += o.withSuperStar[k].value();
            }
        }
    const RandomOdds random = randomSheetOdds(2, small);
    const double sheets = static_cast<double>(all.size() * all.size());
    for (std::size_t k = 0; k < kHitClassCount; ++k) {
        EXPECT_NEAR(random.value[k], mean[k] / sheets, 1e-12) << hitClassKey(static_cast<HitClass>(k));
        EXPECT_NEAR(random.withSuperStar[k], meanStar[k] / sheets, 1e-12) << hitClassKey(static_cast<HitClass>(k));
    }

    // Rows that share their numbers cover fewer draws than random rows.
    std::vector<TipRow> tight;
    // Row r holds 1 + (r..r+5) mod 9, so the twelve rows use only nine numbers and rows r and r +
    // 9 coincide for r < 3.
    for (int r = 0; r < 12; ++r) {
        TipRow row;
        for (int i = 0; i < 6; ++i) row[static_cast<std::size_t>(i)] = 1 + (r + i) % 9;
        tight.push_back(row);
    }
    const auto three = static_cast<std::size_t>(HitClass::ThreePlus);
    // Heavy overlap must push the sheet's three-plus odds below 60% of twelve random rows.
    EXPECT_LT(sheetOdds(tight).sheet[three].value(), 0.6 * randomSheetOdds(12).value[three]);
}

TEST(SheetOdds, AgreeWithSimulatedDrawsOfTheRealGame) {
    const std::vector<TipRow> rows{{3, 17, 25, 40, 61, 88}, {5, 17, 33, 40, 70, 90}, {1, 2, 3, 4, 5, 6},
                                   {11, 22, 33, 44, 55, 66}, {12, 24, 36, 48, 60, 72}, {7, 14, 21, 28, 35, 42}};
    const OddsResult odds = sheetOdds(rows);
    // A fixed seed makes the simulated counts, and so the test outcome, repeatable.
    std::mt19937 rng(2026);
    std::vector<int> pool(90);
    for (int i = 0; i < 90; ++i) pool[static_cast<std::size_t>(i)] = i + 1;
    const int trials = 200000;
    int two = 0, three = 0, threeStar = 0;
    for (int t = 0; t < trials; ++t) {
        // Partial Fisher–Yates: six swaps leave a uniform draw in the first six slots, whatever
        // order the previous trial left the pool in.
        for (int i = 0; i < 6; ++i) std::swap(pool[static_cast<std::size_t>(i)], pool[std::uniform_int_distribution<std::size_t>(i, 89)(rng)]);
        // Drawn independently of the six, from all 90, just as bruteForce lets s range over every
        // number.
        const int star = std::uniform_int_distribution<int>(1, 90)(rng);
        bool any2 = false, any3 = false, any3s = false;
        for (const auto& r : rows) {
            int h = 0;
            bool s = false;
            for (int x : r) {
                h += std::find(pool.begin(), pool.begin() + 6, x) != pool.begin() + 6;
                s = s || x == star;
            }
            any2 = any2 || h >= 2;
            any3 = any3 || h >= 3;
            any3s = any3s || (h >= 3 && s);
        }
        two += any2;
        three += any3;
        threeStar += any3s;
    }
    auto within = [&](double p, int count) {
        // Binomial standard error of the observed rate; the 1e-12 slack keeps the check meaningful
        // when p is 0 or 1 and sigma vanishes.
        const double sigma = std::sqrt(p * (1 - p) / trials);
        return std::abs(ratio(static_cast<std::uint64_t>(count), trials) - p) < 5 * sigma + 1e-12;
    };
    EXPECT_TRUE(within(odds.sheet[static_cast<std::size_t>(HitClass::TwoPlus)].value(), two));
    EXPECT_TRUE(within(odds.sheet[static_cast<std::size_t>(HitClass::ThreePlus)].value(), three));
    EXPECT_TRUE(within(odds.withSuperStar[static_cast<std::size_t>(HitClass::ThreePlus)].value(), threeStar));
}
