#pragma once
// The row tests of the tip calculation: every candidate row must pass them
// before it reaches the sheet. The cheap tests look at the candidate alone;
// the three history tests (`dreierodervierer` twice, `Secheroderfuenfer`) ask
// whether some draw of a date window would already have given the row too many
// hits. Those run on the history held in memory, with date windows turned into
// index ranges once and an early exit at the first draw that is hit too well.
// For each number the draws holding it are a bit set over the history, so the
// hits of 64 draws are counted at once by adding the candidate's six bit sets
// bit-parallel (a 3-bit counter per draw); a file not in date order falls back
// to one 128-bit number mask per draw and std::popcount. They leave the shared
// scratch fields (Datum1, Zahl, Gewinn, Treffer, Zusatz, Super, aktDatum, dfb,
// the emptied chart) exactly as a scan of the draw file record by record
// through the hit test would leave them.

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/Control.h"
#include "app/Form.h"
#include "draws/Ziehung.h"

namespace quintaro {

class MainForm;

// A tip row: six numbers, 0 = none.
using Reihe = std::array<int, 6>;

// The last, second-last and third-last draw with all eight numbers (six main
// numbers, Jolly, SuperStar), fixed at the start of a calculation.
struct RecentDraws {
    std::array<std::array<int, 8>, 3> draw{};
};
// Takes them as the calculation does: the draw of DateTimePicker1's day, then
// the two before it by the draw navigation; then the picker's day and its
// draw become current again (while `sortieren` is false nothing is scored).
RecentDraws takeRecentDraws(MainForm& m);

// Numbers 1..90 as bits (bit n of lo for n < 64, bit n - 64 of hi above);
// anything else is never set.
struct NumberMask {
    std::uint64_t lo = 0, hi = 0;

    void add(int n) {
        const Bits& b = bits(n);
        lo |= b.lo;
        hi |= b.hi;
    }
    bool has(int n) const {
        const Bits& b = bits(n);
        return ((lo & b.lo) | (hi & b.hi)) != 0;
    }
    int common(const NumberMask& o) const { return std::popcount(lo & o.lo) + std::popcount(hi & o.hi); }
    static NumberMask of(const Reihe& r) {
        NumberMask m;
        for (int n : r) m.add(n);
        return m;
    }

private:
    struct Bits {
        std::uint64_t lo, hi;
    };
    // The bit of each number, without a branch; index 0 stands for every
    // value outside 1..90.
    static const Bits& bits(int n) {
        static constexpr std::array<Bits, 91> table = [] {
            std::array<Bits, 91> t{};
            for (int i = 1; i <= 90; ++i)
                t[static_cast<std::size_t>(i)] =
                    i < 64 ? Bits{std::uint64_t{1} << i, 0} : Bits{0, std::uint64_t{1} << (i - 64)};
            return t;
        }();
        const auto u = static_cast<unsigned>(n);
        return table[u <= 90 ? u : 0];
    }
};

// The draw history in memory, in file order, with the masks of the scans.
class DrawHistory {
public:
    explicit DrawHistory(std::vector<TZiehung> draws);

    const std::vector<TZiehung>& draws() const { return m_draws; }

    struct Scan {
        bool hit = false;     // some window draw reached the limit
        long last = -1;       // file index where the scan stopped; -1: empty window
    };
    // Scans the draws with start < date <= end in file order and stops at the
    // first one that gives the candidate `limit` hits or more. Hits are the
    // candidate's numbers among the six main numbers, plus one for the Jolly
    // and one for the SuperStar when `jollySuper` is set.
    Scan scan(const NumberMask& candidate, double start, double end, int limit, bool jollySuper);

    // The hits of one draw as the scan counts them (for checks and the
    // rare draws whose Jolly or SuperStar repeats another number).
    int hits(const NumberMask& candidate, std::size_t index, bool jollySuper) const;
    // The six main numbers of a draw.
    NumberMask mainNumbers(std::size_t index) const { return {m_main[index].lo, m_main[index].hi}; }

private:
    struct Packed {
        std::uint64_t lo, hi;   // the mask; for `m_all` bits 62-63 of hi hold `extra`
    };
    struct Window {
        bool valid = false;
        double start = 0, end = 0;
        std::uint32_t begin = 0, count = 0;   // range in file order (ascending files)
        // Files not in date order: the window's draws copied out, in file order.
        std::vector<Packed> main, all;
        std::vector<std::uint32_t> index;
    };
    Window& window(double start, double end);
    template <bool JollySuper>
    long firstHit(const Packed* p, std::uint32_t n, const NumberMask& c, int limit,
                  const std::uint32_t* index, std::uint32_t base) const;
    long firstHitSliced(const NumberMask& c, std::uint32_t begin, std::uint32_t end, int limit,
                        bool jollySuper) const;

    std::vector<TZiehung> m_draws;
    std::vector<double> m_dates;
    // Per draw: the six main numbers; and the main numbers with the Jolly and
    // the SuperStar, where `extra` (0..2) says how many of those two repeat a
    // number already counted, so that popcount + extra bounds the hits.
    std::vector<Packed> m_main, m_all;
    bool m_ascending = true;
    // Bit sets over the draws in file order, `m_words` words per number:
    // number n among the main numbers; among main numbers, Jolly and
    // SuperStar; and the draws whose `extra` is at least 1, and 2.
    std::size_t m_words = 0;
    std::vector<std::uint64_t> m_bitsMain, m_bitsAll, m_extra1, m_extra2;
    std::array<Window, 4> m_windows;
    unsigned m_nextWindow = 0;
};

// The controls the row tests read, looked up once.
struct RowTestControls {
    explicit RowTestControls(Form& form1);
    Control &CheckBox3, &UpDown3, &CheckBox24, &UpDown9, &CheckBox8, &CheckBox18, &UpDown1, &UpDown2,
        &CheckBox17, &CheckBox4, &UpDown4, &CheckBox5, &UpDown5, &CheckBox23, &UpDown11, &CheckBox25,
        &UpDown15, &CheckBox26, &UpDown16, &CheckBox28, &UpDown17, &UpDown18, &CheckBox16, &UpDown19,
        &UpDown20, &CheckBox9, &UpDown6, &CheckBox22, &UpDown10, &DateTimePicker1, &DateTimePicker2;
};

// The row test of one calculation. Settings are read from the controls on
// every call, so changes made during a run count from the next candidate on.
// The scratch fields the history scans leave (the emptied chart, the draw a
// scan stopped at and its hit test) are only looked at when the window gets
// its turn or the command ends, so `test` notes them and `flush` writes them:
// the calculation flushes before it lets the window run and before it ends.
class RowTester {
public:
    RowTester(MainForm& m, std::shared_ptr<DrawHistory> history, const RecentDraws& recent = {});

    // The last three draws the draw limits compare with.
    void setRecent(const RecentDraws& recent);
    // Another history for the scans from now on (the draw file changed);
    // what the scans so far left is written first.
    void setHistory(std::shared_ptr<DrawHistory> history);

    // The whole chain for a sorted candidate of six different numbers 1..90;
    // `done` holds the completed rows 1..R (index 0 = row 1).
    bool test(const Reihe& c, int crossSum, const std::array<Reihe, 12>& done, int R);
    // Writes what the scans since the last flush leave behind.
    void flush();

    // The single history tests, leaving the scratch fields at once.
    bool dreierodervierer(const Reihe& c, int MaxTreffer, int Ziehzahl);
    bool Secheroderfuenfer(const Reihe& c);

private:
    bool recentScan(const Reihe& c, const NumberMask& cm, int MaxTreffer, int Ziehzahl);
    bool historyScan(const Reihe& c, const NumberMask& cm);
    void noteScan(const Reihe& c, const DrawHistory::Scan& s, bool jollySuper);

    MainForm& m;
    std::shared_ptr<DrawHistory> m_history;
    RowTestControls k;
    // The recent draws as masks of their first six or all eight numbers.
    std::array<std::array<NumberMask, 2>, 3> m_recent{};
    // Noted by the scans, written by flush.
    bool m_chartPending = false;
    long m_pendingDraw = -1;
    Reihe m_pendingCandidate{};
    bool m_pendingJollySuper = false;
};

}  // namespace quintaro
