#include "tips/ConstraintCount.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "app/MainForm.h"
#include "draws/Dates.h"
#include "tips/RowTests.h"

namespace quintaro {

namespace {

std::uint64_t choose(int n, int k) {
    if (k < 0 || n < 0 || k > n) return 0;
    std::uint64_t r = 1;
    for (int i = 1; i <= k; ++i) r = r * static_cast<std::uint64_t>(n - k + i) / static_cast<std::uint64_t>(i);
    return r;
}

bool isPrime(int x) {
    if (x < 2) return false;
    for (int d = 2; d * d <= x; ++d)
        if (x % d == 0) return false;
    return true;
}

// Rows of six whose count of members of a set of `size` numbers (out of
// `numbers`) lies in [lo, hi].
std::uint64_t rowsWithCount(int numbers, int size, int lo, int hi) {
    std::uint64_t n = 0;
    for (int j = std::max(0, lo); j <= std::min(6, hi); ++j) n += choose(size, j) * choose(numbers - size, 6 - j);
    return n;
}

std::vector<int> distinctIn(const std::vector<int>& v, int numbers) {
    std::vector<int> out;
    for (int x : v)
        if (x >= 1 && x <= numbers && std::find(out.begin(), out.end(), x) == out.end()) out.push_back(x);
    return out;
}

// Every row enumerated in ascending order, the tests' counts carried along.
// The last number is counted through a table per state: which of its kinds
// (even, prime, in each recent draw) still let the row pass.
class Enumerator {
public:
    explicit Enumerator(const ConstraintSettings& s) : s(s) {
        for (int x = 1; x <= s.numbers; ++x) {
            int f = 0;
            if (x % 2 == 0) f |= 1;
            if (isPrime(x)) f |= 2;
            for (int d = 0; d < 3; ++d)
                if (s.drawOn[static_cast<std::size_t>(d)] &&
                    std::find(s.drawNumbers[static_cast<std::size_t>(d)].begin(),
                              s.drawNumbers[static_cast<std::size_t>(d)].end(), x) != s.drawNumbers[static_cast<std::size_t>(d)].end())
                    f |= 4 << d;
            m_feat[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(f);
        }
    }

    std::uint64_t run(const Progress& progress) {
        m_progress = &progress;
        m_count = 0;
        State st;
        walk(1, 1, st);
        return m_count;
    }

private:
    struct State {
        int sum = 0, even = 0, primes = 0;
        std::array<int, 3> overlap{};
        int last = -10;       // the number picked last
        int trailing = 0;     // consecutive numbers ending with `last`
        bool pair = false;
    };

    // The row passes with these counts of five numbers plus a sixth of kind f.
    bool passes(const State& st, int f) const {
        const int even = st.even + (f & 1), primes = st.primes + ((f >> 1) & 1);
        if (s.evenOn && even < s.evenMin) return false;
        if (s.oddOn && 6 - even < s.oddMin) return false;
        if (s.primesOn && primes < s.primesMin) return false;
        for (int d = 0; d < 3; ++d)
            if (s.drawOn[static_cast<std::size_t>(d)] &&
                st.overlap[static_cast<std::size_t>(d)] + ((f >> (2 + d)) & 1) > s.drawMax[static_cast<std::size_t>(d)])
                return false;
        return true;
    }

    const std::array<std::uint8_t, 32>& table(const State& st) {
        const int key = st.even + 7 * (st.primes + 7 * (st.overlap[0] + 7 * (st.overlap[1] + 7 * st.overlap[2])));
        auto [it, fresh] = m_tables.try_emplace(key);
        if (fresh)
            for (int f = 0; f < 32; ++f) it->second[static_cast<std::size_t>(f)] = passes(st, f) ? 1 : 0;
        return it->second;
    }

    void walk(int level, int from, const State& st) {
        const int left = 6 - level + 1;   // numbers still to pick, this one included
        if (level == 6) {
            last(from, st);
            return;
        }
        for (int x = from; x <= s.numbers - left + 1; ++x) {
            if (level == 1 && *m_progress && !(*m_progress)(static_cast<double>(x - 1) / (s.numbers - 5))) throw Stopped();
            // The smallest sum still possible from here on.
            if (st.sum + left * x + left * (left - 1) / 2 > s.crossMax) break;
            State next = st;
            next.sum += x;
            const int f = m_feat[static_cast<std::size_t>(x)];
            next.even += f & 1;
            next.primes += (f >> 1) & 1;
            bool over = false;
            for (int d = 0; d < 3; ++d) {
                next.overlap[static_cast<std::size_t>(d)] += (f >> (2 + d)) & 1;
                over = over || (s.drawOn[static_cast<std::size_t>(d)] &&
                                next.overlap[static_cast<std::size_t>(d)] > s.drawMax[static_cast<std::size_t>(d)]);
            }
            if (over) continue;
            next.trailing = x == st.last + 1 ? st.trailing + 1 : 1;
            next.pair = st.pair || x == st.last + 1;
            next.last = x;
            if (s.noRuns && next.trailing >= 3) continue;
            walk(level + 1, x + 1, next);
        }
    }

    void last(int from, const State& st) {
        const int lo = std::max(from, s.crossMin - st.sum), hi = std::min(s.numbers, s.crossMax - st.sum);
        if (lo > hi) return;
        const auto& pass = table(st);
        const int next = st.last + 1;   // the one number that continues a run
        const bool nextIn = next >= lo && next <= hi;
        const bool runAtNext = s.noRuns && st.trailing >= 2;
        if (s.forcedPair && !st.pair) {
            if (nextIn && !runAtNext) m_count += pass[m_feat[static_cast<std::size_t>(next)]];
            return;
        }
        std::uint64_t n = 0;
        for (int x = lo; x <= hi; ++x) n += pass[m_feat[static_cast<std::size_t>(x)]];
        if (nextIn && runAtNext) n -= pass[m_feat[static_cast<std::size_t>(next)]];
        m_count += n;
    }

    const ConstraintSettings& s;
    const Progress* m_progress = nullptr;
    std::array<std::uint8_t, 256> m_feat{};
    std::unordered_map<int, std::array<std::uint8_t, 32>> m_tables;
    std::uint64_t m_count = 0;
};

}  // namespace

const char* rowOnlyTestName(RowOnlyTest t) {
    switch (t) {
    case RowOnlyTest::CrossSum: return "crossSum";
    case RowOnlyTest::NoRuns: return "noRuns";
    case RowOnlyTest::ForcedPair: return "forcedPair";
    case RowOnlyTest::Primes: return "primes";
    case RowOnlyTest::Even: return "even";
    case RowOnlyTest::Odd: return "odd";
    case RowOnlyTest::LastDraw: return "lastDraw";
    case RowOnlyTest::SecondLastDraw: return "secondLastDraw";
    case RowOnlyTest::ThirdLastDraw: return "thirdLastDraw";
    }
    return "?";
}

bool ConstraintSettings::on(RowOnlyTest t) const {
    switch (t) {
    case RowOnlyTest::CrossSum: return true;
    case RowOnlyTest::NoRuns: return noRuns;
    case RowOnlyTest::ForcedPair: return forcedPair;
    case RowOnlyTest::Primes: return primesOn;
    case RowOnlyTest::Even: return evenOn;
    case RowOnlyTest::Odd: return oddOn;
    case RowOnlyTest::LastDraw: return drawOn[0];
    case RowOnlyTest::SecondLastDraw: return drawOn[1];
    case RowOnlyTest::ThirdLastDraw: return drawOn[2];
    }
    return false;
}

bool rowPasses(const ConstraintSettings& s, const std::array<int, 6>& row, RowOnlyTest t) {
    auto count = [&](auto pred) { return static_cast<int>(std::count_if(row.begin(), row.end(), pred)); };
    auto runOf = [&](int length) {
        int run = 1;
        for (std::size_t i = 1; i < row.size(); ++i) {
            run = row[i] == row[i - 1] + 1 ? run + 1 : 1;
            if (run >= length) return true;
        }
        return false;
    };
    auto overlap = [&](int d) {
        const auto& v = s.drawNumbers[static_cast<std::size_t>(d)];
        return count([&](int x) { return std::find(v.begin(), v.end(), x) != v.end(); }) <=
               s.drawMax[static_cast<std::size_t>(d)];
    };
    switch (t) {
    case RowOnlyTest::CrossSum: {
        int sum = 0;
        for (int x : row) sum += x;
        return sum >= s.crossMin && sum <= s.crossMax;
    }
    case RowOnlyTest::NoRuns: return !runOf(3);
    case RowOnlyTest::ForcedPair: return runOf(2);
    case RowOnlyTest::Primes: return count(isPrime) >= s.primesMin;
    case RowOnlyTest::Even: return count([](int x) { return x % 2 == 0; }) >= s.evenMin;
    case RowOnlyTest::Odd: return count([](int x) { return x % 2 != 0; }) >= s.oddMin;
    case RowOnlyTest::LastDraw: return overlap(0);
    case RowOnlyTest::SecondLastDraw: return overlap(1);
    case RowOnlyTest::ThirdLastDraw: return overlap(2);
    }
    return false;
}

ConstraintCounts countPassingRows(const ConstraintSettings& settings, const Progress& progress) {
    ConstraintSettings s = settings;
    for (auto& v : s.drawNumbers) v = distinctIn(v, s.numbers);
    const int n = s.numbers;
    ConstraintCounts c;
    c.total = choose(n, 6);

    // Each test alone, by counting.
    {
        // Cross sums: rows per sum.
        std::vector<std::vector<std::uint64_t>> bySum(7, std::vector<std::uint64_t>(static_cast<std::size_t>(6 * n + 1), 0));
        bySum[0][0] = 1;
        for (int x = 1; x <= n; ++x)
            for (int k = 6; k >= 1; --k)
                for (int sum = 6 * n; sum >= x; --sum)
                    bySum[static_cast<std::size_t>(k)][static_cast<std::size_t>(sum)] +=
                        bySum[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(sum - x)];
        std::uint64_t inRange = 0;
        for (int sum = std::max(0, s.crossMin); sum <= std::min(6 * n, s.crossMax); ++sum)
            inRange += bySum[6][static_cast<std::size_t>(sum)];
        c.passing[static_cast<std::size_t>(RowOnlyTest::CrossSum)] = inRange;
    }
    {
        // No three consecutive: rows by count picked and the run they end in.
        std::array<std::array<std::uint64_t, 3>, 7> ways{};
        ways[0][0] = 1;
        for (int x = 1; x <= n; ++x) {
            std::array<std::array<std::uint64_t, 3>, 7> next{};
            for (int k = 0; k <= 6; ++k)
                for (int run = 0; run < 3; ++run) {
                    const std::uint64_t w = ways[static_cast<std::size_t>(k)][static_cast<std::size_t>(run)];
                    if (w == 0) continue;
                    next[static_cast<std::size_t>(k)][0] += w;   // x not taken
                    if (k < 6 && run < 2) next[static_cast<std::size_t>(k + 1)][static_cast<std::size_t>(run + 1)] += w;
                }
            ways = next;
        }
        c.passing[static_cast<std::size_t>(RowOnlyTest::NoRuns)] = ways[6][0] + ways[6][1] + ways[6][2];
    }
    // At least two consecutive: all but the rows with gaps everywhere.
    c.passing[static_cast<std::size_t>(RowOnlyTest::ForcedPair)] = c.total - choose(n - 5, 6);
    int primes = 0;
    for (int x = 1; x <= n; ++x) primes += isPrime(x);
    const int evens = n / 2;
    c.passing[static_cast<std::size_t>(RowOnlyTest::Primes)] = rowsWithCount(n, primes, s.primesMin, 6);
    c.passing[static_cast<std::size_t>(RowOnlyTest::Even)] = rowsWithCount(n, evens, s.evenMin, 6);
    c.passing[static_cast<std::size_t>(RowOnlyTest::Odd)] = rowsWithCount(n, n - evens, s.oddMin, 6);
    for (int d = 0; d < 3; ++d)
        c.passing[static_cast<std::size_t>(RowOnlyTest::LastDraw) + static_cast<std::size_t>(d)] =
            rowsWithCount(n, static_cast<int>(s.drawNumbers[static_cast<std::size_t>(d)].size()), 0,
                          s.drawMax[static_cast<std::size_t>(d)]);

    // All together: every row.
    c.passingAll = Enumerator(s).run(progress);
    return c;
}

namespace {

// The numbers of a draw that count against a limit: all eight when the limit
// is 0 (the number list drops them), else the main numbers and, with
// CheckBox17, the Jolly and SuperStar.
std::vector<int> countedNumbers(const std::array<int, 8>& draw, int limit, bool jollySuper) {
    const std::size_t n = limit == 0 || jollySuper ? 8 : 6;
    std::vector<int> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(draw[i]);
    return out;
}

}  // namespace

ConstraintSettings constraintSettingsOf(MainForm& m) {
    Form& f = m.form1;
    auto on = [&](const char* n) { return f[n].checked; };
    auto pos = [&](const char* n) { return f[n].position; };
    ConstraintSettings s;
    s.crossMin = pos("UpDown1");
    s.crossMax = pos("UpDown2");
    s.noRuns = on("CheckBox18");
    s.forcedPair = on("CheckBox8");
    s.primesOn = on("CheckBox22");
    s.primesMin = pos("UpDown10");
    s.evenOn = on("CheckBox25");
    s.evenMin = pos("UpDown15");
    s.oddOn = on("CheckBox26");
    s.oddMin = pos("UpDown16");
    const bool jollySuper = on("CheckBox17");
    const char* box[3] = {"CheckBox4", "CheckBox5", "CheckBox23"};
    const char* limit[3] = {"UpDown4", "UpDown5", "UpDown11"};

    // The last three draws as the calculation takes them.
    const RecentDraws recent = takeRecentDraws(m);
    for (int d = 0; d < 3; ++d) {
        const auto i = static_cast<std::size_t>(d);
        s.drawOn[i] = on(box[d]);
        s.drawMax[i] = pos(limit[d]);
        s.drawNumbers[i] = countedNumbers(recent.draw[i], s.drawMax[i], jollySuper);
    }
    return s;
}

PastDrawShares pastDrawShares(const ConstraintSettings& settings, const std::vector<TZiehung>& draws, double after,
                              double upTo, bool jollySuper) {
    PastDrawShares out;
    ConstraintSettings s = settings;
    for (std::size_t i = 0; i < draws.size(); ++i) {
        const double day = wholeDay(draws[i].Datum);
        if (!(day > wholeDay(after) && day <= wholeDay(upTo))) continue;
        std::array<int, 6> row{};
        for (std::size_t k = 0; k < 6; ++k) row[k] = draws[i].Zahlen[k];
        std::sort(row.begin(), row.end());
        if (row[0] < 1 || row[5] > s.numbers || std::adjacent_find(row.begin(), row.end()) != row.end()) continue;
        for (std::size_t d = 0; d < 3; ++d) {
            std::array<int, 8> before{};
            if (i > d)
                for (std::size_t k = 0; k < 8; ++k) before[k] = draws[i - d - 1].Zahlen[k];
            s.drawNumbers[d] = distinctIn(countedNumbers(before, s.drawMax[d], jollySuper), s.numbers);
        }
        ++out.window;
        bool all = true;
        for (int t = 0; t < kRowOnlyTestCount; ++t) {
            const bool ok = rowPasses(s, row, static_cast<RowOnlyTest>(t));
            out.passing[static_cast<std::size_t>(t)] += ok;
            if (s.on(static_cast<RowOnlyTest>(t))) all = all && ok;
        }
        out.passingAll += all;
    }
    return out;
}

}  // namespace quintaro
