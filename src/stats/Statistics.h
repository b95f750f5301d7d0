#pragma once
// The statistics of the draw history. Each one counts the draws of a date
// window and refills the chart model, which is also how the tip calculation
// receives them: what a statistic leaves in the chart (bars, colours, axes,
// caption) is exact. Pure functions over the draws read once per command.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/MessageTable.h"
#include "draws/Ziehung.h"
#include "stats/ChartModel.h"

namespace quintaro {

// A window of the history. The end is always inclusive; the start is
// inclusive for the frequency statistic only.
struct DateWindow {
    double start = 0;
    double end = 0;
    bool startInclusive = false;
    bool contains(double d) const { return (startInclusive ? d >= start : d > start) && d <= end; }
};

// numerator / denominator rounded to the nearest integer, halves to the even
// neighbour (denominator > 0, numerator >= 0). Exact, no floating point.
std::int64_t divideRoundHalfEven(std::int64_t numerator, std::int64_t denominator);

// ---- counting ----

struct FrequencyCounts {
    std::array<int, 91> counter{};   // [0] takes SuperStar 0; numbers above 90 count nowhere
    int draws = 0;
    std::int64_t crossSumTotal = 0;
    int superStarDraws = 0;          // window draws whose SuperStar is a number 1..90
};
FrequencyCounts countFrequency(const std::vector<TZiehung>& draws, DateWindow w);

// 1 + window draws since the number was last drawn (all eight numbers count).
std::array<int, 91> countOverdue(const std::vector<TZiehung>& draws, DateWindow w);

struct CrossSumCounts {
    // Indexed by cross sum. Valid draws stay within 21..525; the counters
    // reach 6 x 255 so that a broken record cannot write outside them.
    std::array<int, 6 * 255 + 1> counter{};
    int smallest = 540;
    int largest = 0;
    int draws = 0;
    std::int64_t total = 0;
};
CrossSumCounts countCrossSums(const std::vector<TZiehung>& draws, DateWindow w);

// Runs of `size` consecutive numbers (2, 3 or 4) among the six main numbers:
// a draw holds the group starting at s when all of s..s+size-1 are among its
// main numbers (Jolly and SuperStar never complete a run). This is the hit
// test's verdict on the row of the group's numbers and "0" fillers, which the
// chart commands repeat for the last test so that its fields end as a scan
// through the hit test would leave them.
struct GroupCounts {
    std::array<int, 91> counter{};   // by start number
    int draws = 0;
    int found = 0;
    int lastDraw = -1;               // index of the last window draw, -1 for none
};
GroupCounts countGroups(const std::vector<TZiehung>& draws, DateWindow w, int size);
// The highest start number a group statistic tests (89, 88, 87).
inline int lastGroupStart(int size) { return size == 2 ? 89 : size == 3 ? 88 : 87; }
// The row of six texts the hit test receives for the group starting at s.
std::array<std::string, 6> groupRow(int start, int size);

enum class DrawProperty { Primes, Odd, Even };
struct PropertyCounts {
    std::array<int, 7> counter{};    // draws with g main numbers of the property
    int draws = 0;
    int lastDraw = -1;
};
int propertyCount(const TZiehung& z, DrawProperty p);
PropertyCounts countProperty(const std::vector<TZiehung>& draws, DateWindow w, DrawProperty p);

// How often each number stands in the fields of the tip sheet, in sheet order.
// The first field that is not a whole number ends the counting; values outside
// 0..90 count nowhere; [0] takes the "0" of unfilled rows.
std::array<int, 91> countSheetNumbers(const std::vector<std::string>& fields);

// ---- the statistics as the chart shows them ----
// Each takes the window start and end as the pickers give them and applies its
// own rule for the start day.

// Number frequency (start inclusive). With `chance` it also fills the chart's
// overlay: the count expected per number under pure chance and a chi-square
// test of uniformity.
FrequencyCounts frequencyStatistic(ChartModel& chart, const std::vector<TZiehung>& draws,
                                   double start, double end, const MessageTable& m,
                                   bool chance = false);
void overdueStatistic(ChartModel& chart, const std::vector<TZiehung>& draws, double start,
                      double end, const MessageTable& m);
void crossSumStatistic(ChartModel& chart, const std::vector<TZiehung>& draws, double start,
                       double end, const MessageTable& m);
GroupCounts groupStatistic(ChartModel& chart, const std::vector<TZiehung>& draws, double start,
                           double end, int size, const MessageTable& m);
PropertyCounts propertyStatistic(ChartModel& chart, const std::vector<TZiehung>& draws,
                                 double start, double end, DrawProperty p, const MessageTable& m);
void sheetStatistic(ChartModel& chart, const std::vector<std::string>& fields,
                    const MessageTable& m);

// ---- chance ----

// Regularized lower and upper incomplete gamma functions P(a, x), Q(a, x) for
// a > 0, x >= 0.
double gammaP(double a, double x);
double gammaQ(double a, double x);

struct ChanceTest {
    double expected = 0;       // count per number expected under pure chance
    double chiSquare = 0;
    int degreesOfFreedom = 89;
    double pValue = 1;
    bool valid = false;        // false without any window draw
};
ChanceTest chanceTest(const FrequencyCounts& c);
std::string chanceCaption(const ChanceTest& t);

}  // namespace quintaro
