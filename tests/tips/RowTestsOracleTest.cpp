// The fast row tests against the plain reference: random candidates under
// random settings, random date windows and random completed rows, over the
// shipped history. Both must agree on every verdict and leave the same scratch
// fields (current draw, hit result, window dates, chart).

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tips/RowTests.h"
#include "tips/RowTestsOracle.h"
#include "tips/TipFixtures.h"

using namespace quintaro;
using namespace quintaro::test;

namespace {

struct Scratch {
    double Datum1, aktDatum, dfb;
    std::array<std::int32_t, 9> Zahl;
    std::uint8_t Gewinn;
    std::array<std::uint8_t, 9> Treffer;
    bool Zusatz, Super;
    bool series2Active, series1Active;
    std::size_t bars;
    bool operator==(const Scratch&) const = default;
};

Scratch scratch(const MainForm& m) {
    return {m.Datum1, m.aktDatum, m.dfb, m.Zahl, m.Gewinn, m.Treffer, m.Zusatz, m.Super,
            m.Chart1.Series2.active, m.Chart1.Series1.active, m.Chart1.Series2.bars.size()};
}

// Values no scan would leave, so that "left unchanged" is checked as well.
void poison(MainForm& m) {
    m.Datum1 = -7;
    m.aktDatum = -5;
    m.dfb = -6;
    m.Zahl.fill(99);
    m.Gewinn = 77;
    m.Treffer.fill(9);
    m.Zusatz = m.Super = true;
    m.Chart1.Series2.active = false;
    m.Chart1.Series1.active = true;
    m.Chart1.Series2.bars.assign(3, ChartBar{1, 2, Colour::Red});
}

std::string describe(const Reihe& c, int R) {
    std::string s = "candidate";
    for (int x : c) s += " " + std::to_string(x);
    return s + ", R " + std::to_string(R);
}

struct Randomiser {
    std::mt19937_64 rng;
    explicit Randomiser(std::uint64_t seed) : rng(seed) {}

    int in(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng); }

    Reihe candidate() {
        Reihe c{};
        for (int i = 0; i < 6; ++i) {
            int v;
            do v = in(1, 90);
            while (std::find(c.begin(), c.begin() + i, v) != c.begin() + i);
            c[i] = v;
        }
        std::sort(c.begin(), c.end());
        return c;
    }
    // Completed rows as the sheet may hold them: computed, unfilled, or typed
    // and locked with a number twice.
    Reihe doneRow() {
        const int kind = in(0, 9);
        if (kind == 0) return {};
        Reihe r = candidate();
        if (kind == 1) r[3] = r[1];
        return r;
    }
    std::array<int, 8> recentDraw(const std::vector<TZiehung>& h) {
        std::array<int, 8> d{};
        const TZiehung& z = h[static_cast<std::size_t>(in(0, static_cast<int>(h.size()) - 1))];
        for (int i = 0; i < 8; ++i) d[i] = z.Zahlen[i];
        if (chance(0.2)) d[7] = d[in(0, 6)];   // a SuperStar that repeats a number
        return d;
    }
    double date(const std::vector<TZiehung>& h) {
        // Often exactly a draw's date, so the window edges matter.
        if (chance(0.4)) return h[static_cast<std::size_t>(in(0, static_cast<int>(h.size()) - 1))].Datum;
        auto [lo, hi] = std::minmax_element(h.begin(), h.end(),
                                            [](const TZiehung& a, const TZiehung& b) { return a.Datum < b.Datum; });
        return std::uniform_real_distribution<double>(lo->Datum - 30, hi->Datum + 30)(rng);
    }

    void settings(TipWindow& w, const std::vector<TZiehung>& h) {
        for (const char* box : {"CheckBox3", "CheckBox24", "CheckBox8", "CheckBox18", "CheckBox4", "CheckBox5",
                                "CheckBox23", "CheckBox25", "CheckBox26", "CheckBox22"})
            w.check(box, chance(0.5));
        for (const char* box : {"CheckBox28", "CheckBox16", "CheckBox9"}) w.check(box, chance(0.75));
        w.check("CheckBox17", chance(0.5));
        for (const char* ud : {"UpDown3", "UpDown9", "UpDown4", "UpDown5", "UpDown11", "UpDown15", "UpDown16",
                               "UpDown10", "UpDown17", "UpDown19", "UpDown6"})
            w.spin(ud, in(w.c(ud).min, w.c(ud).max));
        for (const char* ud : {"UpDown18", "UpDown20"}) w.spin(ud, chance(0.3) ? 3 * in(2, 600) : in(4, 2000));
        w.spin("UpDown1", chance(0.8) ? in(21, 120) : in(21, 279));
        w.spin("UpDown2", chance(0.8) ? in(380, 525) : in(21, 525));
        w.c("DateTimePicker1").date = date(h);
        w.c("DateTimePicker2").date = chance(0.3) ? w.c("DateTimePicker1").date - in(0, 2000) : date(h);
    }
};

// Runs `candidates` random candidates, new settings every `perSetting`.
void compare(const std::vector<TZiehung>& history, int candidates, int perSetting, std::uint64_t seed) {
    TipWindow w(history);
    Randomiser rnd(seed);
    LiteralRowTest literal(w.m);
    RowTester fast(w.m, std::make_shared<DrawHistory>(DrawFile::read(w.m.drawFilePath()).draws));

    std::array<Reihe, 12> done{};
    RecentDraws recent;
    int R = 0, accepted = 0, scanned = 0;
    for (int n = 0; n < candidates; ++n) {
        if (n % perSetting == 0) {
            rnd.settings(w, history);
            R = rnd.in(0, 11);
            for (auto& r : done) r = rnd.doneRow();
            for (auto& d : recent.draw) d = rnd.recentDraw(history);
            fast.setRecent(recent);
        }
        const Reihe c = rnd.candidate();
        int qs = 0;
        for (int x : c) qs += x;

        poison(w.m);
        const bool expected = literal.test(c, qs, done, R, recent.draw);
        const Scratch afterLiteral = scratch(w.m);
        poison(w.m);
        const bool got = fast.test(c, qs, done, R);
        fast.flush();
        const Scratch afterFast = scratch(w.m);

        ASSERT_EQ(got, expected) << describe(c, R) << " at " << n;
        ASSERT_TRUE(afterFast == afterLiteral) << describe(c, R) << " at " << n;
        accepted += got ? 1 : 0;
        scanned += afterLiteral.dfb != -6 ? 1 : 0;
    }
    // The random settings must reach both verdicts and the scans often.
    EXPECT_GT(accepted, candidates / 20);
    EXPECT_LT(accepted, candidates - candidates / 20);
    EXPECT_GT(scanned, candidates / 6);
}

}  // namespace

// The sanitizer build runs a tenth of the candidates: the plain scan reads
// the draw file for every candidate and is slow there.
#ifdef QUINTARO_SANITIZE
constexpr int kOracleCandidates = 10000;
#else
constexpr int kOracleCandidates = 100000;
#endif

TEST(RowTestsOracle, FastTestsAgreeWithThePlainScanOverTheShippedHistory) {
    compare(realHistory(), kOracleCandidates, 50, 20260524);
}

TEST(RowTestsOracle, FastTestsAgreeOnAHistoryOutOfDateOrder) {
    // A draw file whose records are not in date order (and share dates):
    // the windows can no longer be index ranges.
    std::vector<TZiehung> h(realHistory().end() - 900, realHistory().end());
    std::mt19937_64 rng(7);
    std::shuffle(h.begin(), h.end(), rng);
    for (std::size_t i = 0; i + 1 < h.size(); i += 17) h[i + 1].Datum = h[i].Datum;
    compare(h, 20000, 40, 4711);
}
