// The chance overlay of the frequency chart: the incomplete gamma function,
// the expected count and the chi-square test.

#include <gtest/gtest.h>

#include <cmath>

#include "stats/Statistics.h"
#include "stats/StatsFixtures.h"

using namespace quintaro;
using namespace quintaro::test;

namespace {
// Q(n, x) for whole n: e^-x * sum_{k<n} x^k / k!, summed in log space.
double poissonTail(int n, double x) {
    double sum = 0;
    for (int k = 0; k < n; ++k) sum += std::exp(-x + k * std::log(x) - std::lgamma(k + 1.0));
    return sum;
}
}  // namespace

TEST(IncompleteGamma, AgreesWithClosedFormsAndTables) {
    for (double x : {0.01, 0.5, 2.0, 10.0, 40.0}) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(gammaP(1, x), 1 - std::exp(-x), 1e-13);
        EXPECT_NEAR(gammaQ(0.5, x), std::erfc(std::sqrt(x)), 1e-13);
        EXPECT_NEAR(gammaP(0.5, x) + gammaQ(0.5, x), 1, 1e-14);
    }
    for (auto [n, x] : {std::pair{5, 3.0}, std::pair{5, 9.0}, std::pair{45, 30.0}, std::pair{45, 44.0},
                        std::pair{45, 46.0}, std::pair{45, 70.0}})
        EXPECT_NEAR(gammaQ(n, x), poissonTail(n, x), 1e-12) << n << " " << x;
    // Chi-square critical values at 5 %: Q(df/2, x/2) = 0.05.
    for (auto [df, x] : {std::pair{1, 3.841459}, std::pair{10, 18.307038}, std::pair{89, 112.02198},
                         std::pair{100, 124.34211}})
        EXPECT_NEAR(gammaQ(df / 2.0, x / 2.0), 0.05, 1e-6) << df;
    EXPECT_EQ(gammaP(3, 0), 0);
    EXPECT_EQ(gammaQ(3, 0), 1);
}

TEST(ChanceOverlay, ExpectedCountAndStatisticByHand) {
    // 90 draws without SuperStar: 7 numbers each, 630 in all, 7 per number.
    // Half the numbers at 6 and half at 8 give sum (O-E)^2 = 90; the variance
    // per number is 90 x 7 x 83 / (90 x 89), so the statistic is 8010 / 581.
    FrequencyCounts c;
    c.draws = 90;
    for (int n = 1; n <= 90; ++n) c.counter[n] = n % 2 ? 6 : 8;
    const ChanceTest t = chanceTest(c);
    ASSERT_TRUE(t.valid);
    EXPECT_DOUBLE_EQ(t.expected, 7);
    EXPECT_NEAR(t.chiSquare, 8010.0 / 581.0, 1e-12);
    EXPECT_EQ(t.degreesOfFreedom, 89);
    EXPECT_NEAR(t.pValue, gammaQ(44.5, t.chiSquare / 2), 1e-15);
    EXPECT_GT(t.pValue, 0.999);
    EXPECT_EQ(chanceCaption(t),
              "Zufall: erwartet 7,0 je Zahl (Linie); Chi-Quadrat 13,8 bei 89 FG, p = 1,000");

    // One number drawn far too often.
    c.counter[1] = 60;
    EXPECT_EQ(chanceCaption(chanceTest(c)).substr(chanceCaption(chanceTest(c)).size() - 9), "p < 0,001");
    EXPECT_FALSE(chanceTest(FrequencyCounts{}).valid);
    EXPECT_EQ(chanceCaption(chanceTest(FrequencyCounts{})), "Zufall: keine Ziehung im Zeitraum, kein Test möglich");
}

TEST(ChanceOverlay, TheTestHoldsItsLevelOnSimulatedFairDraws) {
    // Simulated fair draws: six numbers and a Jolly without repetition, a
    // SuperStar from its own urn in the later draws. Under chance the
    // statistic must average its 89 degrees of freedom and reject at 5 % about
    // one time in twenty. (Pearson's plain statistic averages about 83 here.)
    std::uint64_t x = 88172645463325252ull;
    auto next = [&](int mod) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        return static_cast<int>(x % static_cast<std::uint64_t>(mod));
    };
    const int histories = 1000;
    double sum = 0;
    int rejected = 0;
    for (int h = 0; h < histories; ++h) {
        std::vector<TZiehung> draws;
        for (int d = 0; d < 200; ++d) {
            std::array<int, 90> urn;
            for (int i = 0; i < 90; ++i) urn[i] = i + 1;
            std::array<int, 8> n{};
            for (int i = 0; i < 7; ++i) {
                const int j = i + next(90 - i);
                std::swap(urn[i], urn[j]);
                n[i] = urn[i];
            }
            n[7] = d < 60 ? 0 : 1 + next(90);
            draws.push_back(draw(kStart + d, n));
        }
        const ChanceTest t = chanceTest(countFrequency(draws, {kStart, kStart + 1000, true}));
        sum += t.chiSquare;
        rejected += t.pValue < 0.05;
    }
    EXPECT_NEAR(sum / histories, 89, 2.0);
    EXPECT_GE(rejected, 30);
    EXPECT_LE(rejected, 75);
}
