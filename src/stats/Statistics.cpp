#include "stats/Statistics.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

#include "app/MessageLines.h"
#include "stats/Primes.h"

namespace quintaro {

namespace {

Colour numberColour(int n) { return isPrime(n) ? Colour::Red : Colour::Green; }

// Bars 1..90 of a per-number counter, red for primes, on a fixed left axis
// from the smallest to the largest value (both start at number 1).
void numberBars(ChartModel& chart, const std::array<int, 91>& counter) {
    int smallest = counter[1], largest = counter[1];
    for (int n = 1; n <= 90; ++n) {
        smallest = std::min(smallest, counter[n]);
        largest = std::max(largest, counter[n]);
        chart.addBar(n, counter[n], numberColour(n));
    }
    chart.setFixedLeftAxis(smallest, largest);
    chart.primeColours = true;
}

using Caption = std::function<std::string(const MessageTable&)>;

void finish(ChartModel& chart, const MessageTable& m, Caption caption) {
    chart.bottomAxis.automatic = true;
    chart.captionOf = std::move(caption);
    chart.sayIn(m);
}

// The average cross sum as the captions show it; undefined without a draw.
std::string average(std::int64_t total, int draws) {
    return draws > 0 ? std::to_string(divideRoundHalfEven(total, draws)) : std::string("-");
}

std::string decimal(double v, int digits) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, digits);
    std::string s(buf, r.ptr);
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

// Whole number as the sheet fields hold it: optional leading blanks and sign,
// then digits only.
bool sheetInt(const std::string& s, int& out) {
    std::size_t i = s.find_first_not_of(' ');
    if (i == std::string::npos) return false;
    const char* b = s.data() + i;
    const char* e = s.data() + s.size();
    if (*b == '+' && b + 1 < e && *(b + 1) != '-') ++b;
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e;
}

using Mask = unsigned __int128;

// The main numbers of a draw as a bit set; a broken record's 0 or number above
// 90 belongs to no group and is left out, a repeated number is one bit.
Mask mainMask(const TZiehung& z) {
    Mask m = 0;
    for (int j = 0; j < 6; ++j)
        if (z.Zahlen[j] >= 1 && z.Zahlen[j] <= 90) m |= Mask(1) << z.Zahlen[j];
    return m;
}

}  // namespace

void ChartModel::sayIn(const MessageTable& texts) {
    if (captionOf) bottomAxis.title = captionOf(texts);
    primesLegend = primeColours ? messageOr(texts, kTextPrimes, "Primzahlen") : std::string();
    othersLegend = primeColours ? messageOr(texts, kTextOtherNumbers, "übrige Zahlen") : std::string();
    ++revision;
}

std::int64_t divideRoundHalfEven(std::int64_t numerator, std::int64_t denominator) {
    std::int64_t q = numerator / denominator, r = numerator % denominator;
    if (2 * r > denominator || (2 * r == denominator && q % 2 != 0)) ++q;
    return q;
}

// ---------------------------------------------------------------------------
// Counting

FrequencyCounts countFrequency(const std::vector<TZiehung>& draws, DateWindow w) {
    FrequencyCounts c;
    for (const TZiehung& z : draws) {
        if (!w.contains(z.Datum)) continue;
        for (int i = 0; i < 8; ++i)
            if (z.Zahlen[i] <= 90) ++c.counter[z.Zahlen[i]];
        if (z.Zahlen[7] >= 1 && z.Zahlen[7] <= 90) ++c.superStarDraws;
        ++c.draws;
        c.crossSumTotal += z.crossSum();
    }
    return c;
}

std::array<int, 91> countOverdue(const std::vector<TZiehung>& draws, DateWindow w) {
    // Instead of adding 1 to all counters per draw, remember for each number
    // the ordinal of the last window draw that held it.
    std::array<int, 91> last{};   // 0 = not drawn in the window
    int count = 0;
    for (const TZiehung& z : draws) {
        if (!w.contains(z.Datum)) continue;
        ++count;
        for (int i = 0; i < 8; ++i)
            if (z.Zahlen[i] <= 90) last[z.Zahlen[i]] = count;
    }
    std::array<int, 91> counter{};
    for (int n = 0; n <= 90; ++n) counter[n] = 1 + count - last[n];
    return counter;
}

CrossSumCounts countCrossSums(const std::vector<TZiehung>& draws, DateWindow w) {
    CrossSumCounts c;
    for (const TZiehung& z : draws) {
        if (!w.contains(z.Datum)) continue;
        const int qs = z.crossSum();
        ++c.counter[qs];
        c.smallest = std::min(c.smallest, qs);
        c.largest = std::max(c.largest, qs);
        ++c.draws;
        c.total += qs;
    }
    return c;
}

std::array<std::string, 6> groupRow(int start, int size) {
    std::array<std::string, 6> row{"0", "0", "0", "0", "0", "0"};
    for (int i = 0; i < size; ++i) row[i] = std::to_string(start + i);
    return row;
}

GroupCounts countGroups(const std::vector<TZiehung>& draws, DateWindow w, int size) {
    GroupCounts c;
    const int lastStart = lastGroupStart(size);
    for (std::size_t d = 0; d < draws.size(); ++d) {
        const TZiehung& z = draws[d];
        if (!w.contains(z.Datum)) continue;
        ++c.draws;
        c.lastDraw = static_cast<int>(d);
        // A group is in the draw when all its numbers are: the runs are the
        // bits that survive ANDing the set with itself shifted 1..size-1 down.
        const Mask m = mainMask(z);
        Mask runs = m;
        for (int i = 1; i < size; ++i) runs &= m >> i;
        for (int half = 0; half < 2; ++half) {
            std::uint64_t bits = static_cast<std::uint64_t>(runs >> (64 * half));
            while (bits) {
                const int s = 64 * half + std::countr_zero(bits);
                bits &= bits - 1;
                if (s >= 1 && s <= lastStart) {
                    ++c.counter[s];
                    ++c.found;
                }
            }
        }
    }
    return c;
}

int propertyCount(const TZiehung& z, DrawProperty p) {
    const auto& n = z.Zahlen;
    switch (p) {
        case DrawProperty::Primes: return primzahlen(n[0], n[1], n[2], n[3], n[4], n[5]);
        case DrawProperty::Odd:
        case DrawProperty::Even: {
            int odd = 0;
            for (int j = 0; j < 6; ++j) odd += n[j] % 2 != 0;
            return p == DrawProperty::Odd ? odd : 6 - odd;
        }
    }
    return 0;
}

PropertyCounts countProperty(const std::vector<TZiehung>& draws, DateWindow w, DrawProperty p) {
    PropertyCounts c;
    for (std::size_t d = 0; d < draws.size(); ++d) {
        if (!w.contains(draws[d].Datum)) continue;
        ++c.draws;
        c.lastDraw = static_cast<int>(d);
        ++c.counter[propertyCount(draws[d], p)];
    }
    return c;
}

std::array<int, 91> countSheetNumbers(const std::vector<std::string>& fields) {
    std::array<int, 91> counter{};
    for (const std::string& f : fields) {
        int n;
        if (!sheetInt(f, n)) break;
        if (n >= 0 && n <= 90) ++counter[n];
    }
    return counter;
}

// ---------------------------------------------------------------------------
// The charts

FrequencyCounts frequencyStatistic(ChartModel& chart, const std::vector<TZiehung>& draws,
                                   double start, double end, const MessageTable& m, bool chance) {
    FrequencyCounts c = countFrequency(draws, {start, end, true});
    chart.Series2.marks = false;
    chart.Series1.marks = false;
    chart.begin();
    numberBars(chart, c.counter);
    finish(chart, m, [n = std::to_string(c.draws), avg = average(c.crossSumTotal, c.draws)](const MessageTable& t) {
        return t[0] + "     " + t[1] + ": " + n + "    " + t[2] + ": " + avg;
    });
    if (chance) {
        const ChanceTest t = chanceTest(c);
        chart.expectedLine.assign(90, t.expected);
        chart.extraCaption = chanceCaption(t);
    }
    return c;
}

void overdueStatistic(ChartModel& chart, const std::vector<TZiehung>& draws, double start,
                      double end, const MessageTable& m) {
    const std::array<int, 91> counter = countOverdue(draws, {start, end, false});
    chart.begin();
    numberBars(chart, counter);
    finish(chart, m, [](const MessageTable& t) { return t[28]; });
}

void crossSumStatistic(ChartModel& chart, const std::vector<TZiehung>& draws, double start,
                       double end, const MessageTable& m) {
    const CrossSumCounts c = countCrossSums(draws, {start, end, false});
    chart.begin();
    for (int qs = c.smallest; qs <= c.largest; ++qs) chart.addBar(qs, c.counter[qs], Colour::Default);
    chart.setAutomaticLeftAxis();
    finish(chart, m, [n = std::to_string(c.draws), avg = average(c.total, c.draws)](const MessageTable& t) {
        return t[13] + "     " + t[1] + ": " + n + "    " + t[14] + ": " + avg;
    });
}

GroupCounts groupStatistic(ChartModel& chart, const std::vector<TZiehung>& draws, double start,
                           double end, int size, const MessageTable& m) {
    GroupCounts c = countGroups(draws, {start, end, false}, size);
    chart.begin();
    const std::string n = std::to_string(c.draws), found = std::to_string(c.found);
    if (size == 4) {
        for (int s = 1; s <= 90; ++s) chart.addBar(s, c.counter[s], Colour::Default);
        chart.setAutomaticLeftAxis();
        finish(chart, m, [n, found](const MessageTable& t) {
            return t[1] + ": " + n + "   " + t[15] + " " + t[10] + " : " + found;
        });
        return c;
    }
    const int lastBar = size == 2 ? 89 : 88;
    int smallest = c.counter[1], largest = c.counter[1];
    for (int s = 1; s <= lastBar; ++s) {
        smallest = std::min(smallest, c.counter[s]);
        largest = std::max(largest, c.counter[s]);
        chart.addBar(s, c.counter[s], Colour::Default);
    }
    chart.setFixedLeftAxis(smallest, largest);
    if (size == 2)
        finish(chart, m, [n, found](const MessageTable& t) { return t[1] + " :" + n + "   " + t[9] + " :" + found; });
    else
        finish(chart, m, [n, found](const MessageTable& t) {
            return t[1] + " : " + n + "   " + t[11] + " " + t[10] + " :" + found;
        });
    return c;
}

PropertyCounts propertyStatistic(ChartModel& chart, const std::vector<TZiehung>& draws,
                                 double start, double end, DrawProperty p, const MessageTable& m) {
    PropertyCounts c = countProperty(draws, {start, end, false}, p);
    chart.begin();
    int smallest = c.counter[0], largest = c.counter[0];
    std::int64_t total = 0;
    for (int g = 0; g <= 6; ++g) {
        smallest = std::min(smallest, c.counter[g]);
        largest = std::max(largest, c.counter[g]);
        total += static_cast<std::int64_t>(g) * c.counter[g];
        chart.addBar(g, c.counter[g], Colour::Default);
    }
    chart.setFixedLeftAxis(smallest, largest);
    const std::string n = std::to_string(c.draws);
    const std::string share =
        c.draws > 0 ? std::to_string(divideRoundHalfEven(total * 100, std::int64_t(c.draws) * 6)) : "-";
    switch (p) {
        case DrawProperty::Primes:
            finish(chart, m, [n, share](const MessageTable& t) {
                return t[44] + " " + n + " " + t[1] + ".  " + share + "% waren Primzahlen.";
            });
            break;
        case DrawProperty::Odd:
            finish(chart, m, [n, share](const MessageTable& t) {
                return t[46] + " " + n + " " + t[1] + ".  " + share + "% " + t[47] + ".";
            });
            break;
        case DrawProperty::Even:
            finish(chart, m, [n, share](const MessageTable& t) {
                return t[48] + " " + n + " " + t[1] + ". " + share + "% " + t[49] + ".";
            });
            break;
    }
    return c;
}

void sheetStatistic(ChartModel& chart, const std::vector<std::string>& fields, const MessageTable& m) {
    const std::array<int, 91> counter = countSheetNumbers(fields);
    chart.begin();
    numberBars(chart, counter);
    finish(chart, m, [](const MessageTable& t) { return t[29]; });
}

// ---------------------------------------------------------------------------
// Chance

namespace {
constexpr double kEps = 1e-15;
constexpr double kTiny = std::numeric_limits<double>::min() / kEps;

// P(a, x) by its power series; converges quickly for x < a + 1.
double gammaSeries(double a, double x) {
    double ap = a, term = 1.0 / a, sum = term;
    for (int i = 0; i < 100000; ++i) {
        ap += 1;
        term *= x / ap;
        sum += term;
        if (std::fabs(term) < std::fabs(sum) * kEps) break;
    }
    return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// Q(a, x) by its continued fraction (modified Lentz); for x >= a + 1.
double gammaFraction(double a, double x) {
    double b = x + 1 - a, c = 1 / kTiny, d = 1 / b, h = d;
    for (int i = 1; i < 100000; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < kTiny) d = kTiny;
        c = b + an / c;
        if (std::fabs(c) < kTiny) c = kTiny;
        d = 1 / d;
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1) < kEps) break;
    }
    return std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}
}  // namespace

double gammaP(double a, double x) {
    if (x <= 0) return 0;
    return x < a + 1 ? gammaSeries(a, x) : 1 - gammaFraction(a, x);
}

double gammaQ(double a, double x) {
    if (x <= 0) return 1;
    return x < a + 1 ? 1 - gammaSeries(a, x) : gammaFraction(a, x);
}

// The frequency statistic counts the six main numbers and the Jolly, which
// together are seven distinct numbers of one urn, plus the SuperStar, drawn
// from a separate urn of 90 and absent (0) before it was introduced. Under
// pure chance each number therefore expects (7 x draws + SuperStar draws) / 90
// hits, which is the mean of the 90 bars.
//
// Pearson's statistic sum (O - E)^2 / E assumes independent balls; here the
// seven numbers of a draw are distinct, which makes the counts vary less. Both
// parts of a draw have a covariance proportional to the centring matrix
// (I - J/90): c7 = (7/90)(83/90)(90/89) for the seven distinct numbers and
// c1 = 1/90 for the SuperStar. So sum (O - E)^2 / C with
// C = draws x c7 + SuperStar draws x c1 follows chi-square with 89 degrees of
// freedom for a long window. (Plain Pearson would come out about 7% too small.)
ChanceTest chanceTest(const FrequencyCounts& c) {
    ChanceTest t;
    std::int64_t counted = 0;
    for (int n = 1; n <= 90; ++n) counted += c.counter[n];
    t.expected = counted / 90.0;
    if (c.draws == 0) return t;
    const double variance =
        c.draws * (7.0 * 83.0) / (90.0 * 89.0) + c.superStarDraws * (1.0 / 90.0);
    double sum = 0;
    for (int n = 1; n <= 90; ++n) {
        const double d = c.counter[n] - t.expected;
        sum += d * d;
    }
    t.chiSquare = sum / variance;
    t.pValue = gammaQ(t.degreesOfFreedom / 2.0, t.chiSquare / 2.0);
    t.valid = true;
    return t;
}

std::string chanceCaption(const ChanceTest& t) {
    if (!t.valid) return "Zufall: keine Ziehung im Zeitraum, kein Test möglich";
    const std::string p = t.pValue < 0.001 ? "< 0,001" : "= " + decimal(t.pValue, 3);
    // Short enough for one line under the chart at its design width.
    return "Zufall: erwartet " + decimal(t.expected, 1) + " je Zahl (Linie); Chi-Quadrat " +
           decimal(t.chiSquare, 1) + " bei " + std::to_string(t.degreesOfFreedom) + " FG, p " + p;
}

}  // namespace quintaro
