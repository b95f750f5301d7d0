// Building the `Zahlenliste`: the passes read the statistics back from the
// chart, base entries, removals, compaction and the review in the picker.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <numeric>

#include "tips/NumberList.h"
#include "tips/TipFixtures.h"

using namespace quintaro;
using namespace quintaro::test;

namespace {

// Day value of the first generated draw; each later draw takes the next whole day after it, so
// dates are distinct and rise in history order.
constexpr double kDay0 = 44000;

// A history in which number n is drawn counts[n] times (Jolly and SuperStar
// included): the numbers, each repeated, are dealt column-wise into draws of
// eight, so no draw holds a number twice.
std::vector<TZiehung> historyWithCounts(const std::array<int, 91>& counts) {
    // Number n is appended counts[n] times in a row, so seq is sorted and index 0 of counts is
    // never read.
    std::vector<int> seq;
    for (int n = 1; n <= 90; ++n) seq.insert(seq.end(), static_cast<std::size_t>(counts[n]), n);
    // draws is total divided by eight, rounded up. With frequencyCounts() the total is 84 x 15 +
    // 141 = 1401, giving (1401 + 7) / 8 = 176 draws.
    const std::size_t total = seq.size(), draws = (total + 7) / 8;
    // Worked: 7 x 176 = 1232 is at most 1401, so the check holds for frequencyCounts(); counts too
    // small to fill seven columns fail here.
    EXPECT_GE(total, 7 * draws) << "every draw needs at least seven numbers";
    std::vector<TZiehung> h;
    for (std::size_t i = 0; i < draws; ++i) {
        std::array<int, 8> z{};
        // Draw i takes seq[i], seq[i + draws], seq[i + 2 x draws] and so on, so one number's run
        // lands in different draws as long as its count does not exceed draws. For 1401 numbers
        // the eighth column ends at i = 168, and draws 169 to 175 keep 0 in their last slot.
        for (std::size_t j = 0; j < 8 && i + j * draws < total; ++j) z[j] = seq[i + j * draws];
        h.push_back(draw(kDay0 + static_cast<double>(i), z));
    }
    return h;
}

// Draws each holding the given main numbers (and filler that forms no run).
std::vector<TZiehung> historyOf(const std::vector<std::pair<int, std::array<int, 6>>>& groups) {
    // Groups are laid out in order, each draw repeated `times` times; h.size() is the day offset,
    // so days run on across groups.
    std::vector<TZiehung> h;
    for (const auto& [times, main] : groups)
        for (int i = 0; i < times; ++i)
            h.push_back(draw(kDay0 + static_cast<double>(h.size()),
                             {main[0], main[1], main[2], main[3], main[4], main[5], 0, 0}));
    return h;
}

// Fixture for one build: the window that holds the settings, the recent draws a case may fill, and
// the list that buildZahlenliste fills.
struct Lists {
    TipWindow w;
    RecentDraws recent;
    Zahlenliste list;

    explicit Lists(const std::vector<TZiehung>& history) : w(history) {
        // Only preferred numbers, none preferred: each case adds what it needs.
        for (const char* box : {"CheckBox14", "CheckBox10"}) w.check(box, false);
        w.check("CheckBox15", true);
    }
    // Builds into list from the window's main form; the outcome tells a ready list from a
    // cancelled command.
    ListOutcome build() { return buildZahlenliste(w.m, recent, list); }
    // Index 0 stays 0, so the array lines up with numbers 1 to 90 and its sum is the number of
    // filled entries.
    std::array<int, 91> weights() const {
        std::array<int, 91> v{};
        for (int n = 1; n <= 90; ++n) v[n] = list.weight(n);
        return v;
    }
    int total() const {
        const auto v = weights();
        return std::accumulate(v.begin(), v.end(), 0);
    }
    // Second status panel, where the passes report; empty when the bar has fewer than two panels.
    std::string status() { return w.m.StatusBar1.panels.size() > 1 ? w.m.StatusBar1.panels[1] : ""; }
};

// Worked counts: number 1 is drawn 30 times, 2 28, 3 26, 4 24, 5 23, 6 only 10 and every other
// number 15, so the chart runs from 10 to 30 with a single minimum.
std::array<int, 91> frequencyCounts() {
    std::array<int, 91> c{};
    c.fill(15);
    c[1] = 30, c[2] = 28, c[3] = 26, c[4] = 24, c[5] = 23, c[6] = 10;
    return c;
}

}  // namespace

// Worked: 285 / 10 = 28.5 lies halfway and goes to the even 28, 29.5 goes to 30; negative halves
// also go to the even neighbour, -1.5 to -2 and -2.5 to -2, while -2.6 is no half and goes to -3.
TEST(NumberList, RoundsHalvesToTheEvenNeighbour) {
    EXPECT_EQ(roundHalfEven(285, 10), 28);
    EXPECT_EQ(roundHalfEven(295, 10), 30);
    EXPECT_EQ(roundHalfEven(35, 10), 4);
    EXPECT_EQ(roundHalfEven(34, 10), 3);
    EXPECT_EQ(roundHalfEven(-15, 10), -2);
    EXPECT_EQ(roundHalfEven(-25, 10), -2);
    EXPECT_EQ(roundHalfEven(-26, 10), -3);
}

TEST(NumberList, DefaultSettingsOverTheShippedHistory) {
    const auto& h = realHistory();
    TipWindow w(h);
    RecentDraws recent;
    // draw[0] is the newest draw of the history, draw[2] the third from the end.
    for (int d = 0; d < 3; ++d)
        for (int i = 0; i < 8; ++i) recent.draw[d][i] = h[h.size() - 1 - d].Zahlen[i];
    Zahlenliste list;
    ASSERT_EQ(buildZahlenliste(w.m, recent, list), ListOutcome::Ready);
    const auto& last = recent.draw[0];
    int total = 0;
    for (int n = 1; n <= 90; ++n) {
        const bool inLast = std::find(last.begin(), last.end(), n) != last.end();
        const int wgt = list.weight(n);
        total += wgt;
        // With default settings every number of the last draw has no entry, and every other number
        // keeps at least one, number 1 at least two.
        if (inLast) {
            EXPECT_EQ(wgt, 0) << n;
        } else {
            EXPECT_GE(wgt, n == 1 ? 2 : 1) << n;
        }
    }
    // 0..E holds exactly the remaining numbers, no blank among them.
    EXPECT_EQ(list.E + 1, total);
    for (int i = 0; i <= list.E; ++i) EXPECT_NE(list.entries[i], 0) << i;
    // The preferences ran their statistics and left the chart tab in front.
    EXPECT_EQ(w.m.PageControl1.activePage, "TabSheet5");
}

TEST(NumberList, OnlyPreferredNumbersWithoutAnyPreferenceIsEmpty) {
    // Preferred-only is on and no preference box is ticked, so no pass adds an entry; E of -1
    // marks a list with no filled slot.
    Lists t(realHistory());
    ASSERT_EQ(t.build(), ListOutcome::Ready);
    EXPECT_EQ(t.list.E, -1);
    EXPECT_EQ(t.list.distinctNumbers(), 0);
}

// Each case starts from the same 10 to 30 counts and ticks one box with its percentage. Worked for
// X 30: 30 - 0.30 x 20 = 24 takes counts 24 to 30, numbers 1 to 4, and the half band 30 - 0.15 x
// 20 = 27 gives 1 and 2 one more. For Y 40: 10 + 0.40 x 20 = 18 takes 6 and every count of 15, and
// 10 + 0.20 x 20 = 14 leaves only 6 for the extra entry.
TEST(NumberList, FrequentAndRareNumbersTakeTheirShareOfTheRange) {
    // Frequency counts from 10 to 30.
    const struct {
        const char* what;
        const char* box;
        const char* ud;
        int percent;
        bool dayNumbers;   // CheckBox30
        std::map<int, int> weights;
        int others;        // weight of every number not listed
        std::string status;
    } cases[] = {
        // Top 30 %: 24..30 twice, top 15 %: 27..30 once more.
        {"X 30", "CheckBox2", "UpDown12", 30, false, {{1, 3}, {2, 3}, {3, 2}, {4, 2}}, 0, "Min: 27  Max: 30  8"},
        // 30 - 0.075 x 20 = 28.5 rounds to 28, so 28 still counts.
        {"X 15", "CheckBox2", "UpDown12", 15, false, {{1, 3}, {2, 3}}, 0, "Min: 28  Max: 30  4"},
        {"X 30, day numbers", "CheckBox2", "UpDown12", 30, true, {{1, 2}, {2, 2}, {3, 1}, {4, 1}}, 0, ""},
        // Bottom 40 %: 10..18 twice, bottom 20 %: 10..14 once more.
        {"Y 40", "CheckBox14", "UpDown14", 40, false, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 3}}, 2,
         "Min: 10  Max: 14  170"},
    };
    for (const auto& c : cases) {
        Lists t(historyWithCounts(frequencyCounts()));
        t.w.check(c.box, true);
        t.w.spin(c.ud, c.percent);
        // Ticking day numbers takes one entry from each of 1 to 31, so the X 30 weights drop by
        // one: 3 to 2 for numbers 1 and 2, 2 to 1 for 3 and 4.
        t.w.check("CheckBox30", c.dayNumbers);
        ASSERT_EQ(t.build(), ListOutcome::Ready) << c.what;
        const auto wgt = t.weights();
        for (int n = 1; n <= 90; ++n) {
            const auto it = c.weights.find(n);
            EXPECT_EQ(wgt[n], it == c.weights.end() ? c.others : it->second) << c.what << ": number " << n;
        }
        // An empty expected status skips the check; the day-number case sets none.
        if (!c.status.empty()) {
            EXPECT_EQ(t.status(), c.status) << c.what;
        }
    }
}

// Each case ticks one run box over a history made only of the given draws. A pair or triple that
// ends at 90 gets nothing even when drawn as often as a run that is taken, while the quad 87 to 90
// is taken.
TEST(NumberList, RunsOfNumbersStopBeforeTheLastBars) {
    const struct {
        const char* what;
        const char* box;
        std::vector<std::pair<int, std::array<int, 6>>> draws;
        std::map<int, int> weights;
        std::string status;
    } cases[] = {
        {"pair 89-90 is never taken", "CheckBox1",
         {{5, {89, 90, 10, 30, 50, 70}}, {5, {20, 21, 40, 60, 80, 5}}},
         {{20, 1}, {21, 1}, {89, 0}, {90, 0}}, "Min: 4  Max: 5  0"},
        {"triple 88-89-90 is never taken", "CheckBox6",
         {{5, {88, 89, 90, 10, 30, 50}}, {5, {20, 21, 22, 40, 60, 80}}},
         {{20, 1}, {21, 1}, {22, 1}, {88, 0}, {89, 0}, {90, 0}}, ""},
        {"quad 87-90 is", "CheckBox7", {{5, {87, 88, 89, 90, 10, 30}}}, {{87, 1}, {88, 1}, {89, 1}, {90, 1}}, ""},
        // The quad axis is automatic: 0 to the largest count (10), so rare is 1..3.
        {"rare quads", "CheckBox13",
         {{10, {1, 2, 3, 4, 30, 50}}, {3, {20, 21, 22, 23, 40, 60}}},
         {{1, 0}, {20, 1}, {21, 1}, {22, 1}, {23, 1}}, "Min: 0 Max: 3  0"},
        {"rare pairs: at least once", "CheckBox11",
         {{10, {1, 2, 30, 50, 70, 90}}, {2, {20, 21, 40, 60, 80, 5}}},
         {{1, 0}, {2, 0}, {20, 1}, {21, 1}}, "Min: 0  Max: 3  0"},
    };
    for (const auto& c : cases) {
        // The history holds nothing but the groups, so every other run has a count of 0; the
        // rare-pair case shows that such never-drawn runs get no entry.
        Lists t(historyOf(c.draws));
        t.w.check(c.box, true);
        ASSERT_EQ(t.build(), ListOutcome::Ready) << c.what;
        const auto wgt = t.weights();
        int expectedTotal = 0;
        for (const auto& [n, v] : c.weights) {
            EXPECT_EQ(wgt[n], v) << c.what << ": number " << n;
            expectedTotal += v;
        }
        // The total matching the listed weights proves that no unlisted number got an entry, for
        // instance from the filler.
        EXPECT_EQ(t.total(), expectedTotal) << c.what;
        if (!c.status.empty()) {
            EXPECT_EQ(t.status(), c.status) << c.what;
        }
    }
}

TEST(NumberList, NeighboursOfTheLastDraw) {
    // With no history, only the last draw set below feeds the neighbour pass.
    Lists t({});
    t.w.check("CheckBox19", true);
    // A SuperStar of 0 means none was drawn: it brings no neighbour 1.
    t.recent.draw[0] = {1, 90, 40, 50, 60, 70, 20, 0};
    ASSERT_EQ(t.build(), ListOutcome::Ready);
    const auto wgt = t.weights();
    // Worked: 1 has only the neighbour 2 and 90 only 89; 40, 50, 60, 70 and 20 give both sides,
    // twelve numbers in all, each at weight 4, and the drawn numbers themselves get none.
    for (int n = 1; n <= 90; ++n) {
        const bool neighbour = n == 2 || n == 89 || n == 39 || n == 41 || n == 49 || n == 51 || n == 59 ||
                               n == 61 || n == 69 || n == 71 || n == 19 || n == 21;
        EXPECT_EQ(wgt[n], neighbour ? 4 : 0) << n;
    }
    EXPECT_EQ(t.status(), "Berechnung der NachbarZahlen der letzten Ziehung");
}

// Each case starts from base entries, one per number and two for number 1, and three filled recent
// draws. A limit of 0 in UpDown4, UpDown5 or UpDown11 removes the last, second-last or third-last
// draw; by default only the last draw is removed.
TEST(NumberList, RemovalsOfRecentDrawsMonthAndDayNumbers) {
    const struct {
        const char* what;
        std::function<void(TipWindow&)> set;
        std::vector<int> gone;   // weight 0
        std::vector<int> kept;   // weight 1 (2 for number 1)
    } cases[] = {
        {"last draw with limit 0", [](TipWindow&) {}, {5, 17, 23, 41, 66, 80, 9, 33}, {6, 42, 44, 71, 72}},
        {"limit 1 keeps the last draw", [](TipWindow& w) { w.spin("UpDown4", 1); }, {}, {5, 9, 33}},
        {"switched off keeps it", [](TipWindow& w) { w.check("CheckBox4", false); }, {}, {5, 9, 33}},
        {"second-last with limit 0",
         [](TipWindow& w) {
             w.spin("UpDown4", 1);
             w.spin("UpDown5", 0);
         },
         {42, 43, 44}, {5, 9}},
        {"third-last with limit 0",
         [](TipWindow& w) {
             w.spin("UpDown4", 1);
             w.spin("UpDown11", 0);
         },
         {71, 72}, {5, 42}},
        {"month numbers",
         [](TipWindow& w) {
             w.spin("UpDown4", 1);
             w.check("CheckBox29", true);
         },
         {1, 2, 7, 12}, {13, 31}},
        {"day numbers lose one entry",
         [](TipWindow& w) {
             w.spin("UpDown4", 1);
             w.check("CheckBox30", true);
         },
         {2, 17, 31}, {32, 90}},
    };
    for (const auto& c : cases) {
        Lists t({});
        t.w.check("CheckBox15", false);   // base entries
        t.recent.draw[0] = {5, 17, 23, 41, 66, 80, 9, 33};
        // The second-last draw has a SuperStar of 0, so only seven of its slots name numbers.
        t.recent.draw[1] = {42, 43, 44, 45, 46, 47, 48, 0};
        t.recent.draw[2] = {71, 72, 73, 74, 75, 76, 77, 78};
        // Month numbers remove 1 to 12 entirely, both entries of number 1 included, while day
        // numbers take just one entry from each of 1 to 31.
        c.set(t.w);
        ASSERT_EQ(t.build(), ListOutcome::Ready) << c.what;
        for (int n : c.gone) EXPECT_EQ(t.list.weight(n), 0) << c.what << ": " << n;
        for (int n : c.kept) EXPECT_EQ(t.list.weight(n), n == 1 ? 2 : 1) << c.what << ": " << n;
        // Removals must leave no blank inside 0..E: the last filled index plus one equals the
        // summed weights.
        EXPECT_EQ(t.list.E + 1, t.total()) << c.what;
    }
    {   // Number 1 has two base entries: the day-number pass takes one.
        Lists t({});
        t.w.check("CheckBox15", false);
        t.w.check("CheckBox4", false);
        t.w.check("CheckBox30", true);
        ASSERT_EQ(t.build(), ListOutcome::Ready);
        EXPECT_EQ(t.list.weight(1), 1);
        // Worked: base entries give 90 + 1 = 91; the day-number pass takes one from each of 1 to
        // 31, leaving 60 with number 1 at weight 1. CheckBox4 off keeps the last draw from
        // removing anything.
        EXPECT_EQ(t.total(), 91 - 31);
    }
}

TEST(NumberList, ReviewInThePicker) {
    // Shared settings: base entries, the frequency box, the review, and a last draw holding 5, so
    // number 5 ends with weight 0.
    auto setUp = [](Lists& t) {
        t.w.check("CheckBox15", false);
        t.w.check("CheckBox2", true);
        t.w.check("CheckBox20", true);
        t.recent.draw[0] = {5, 17, 23, 41, 66, 80, 9, 33};
    };
    // Without the review, for comparison.
    Lists plain(historyWithCounts(frequencyCounts()));
    setUp(plain);
    plain.w.check("CheckBox20", false);
    ASSERT_EQ(plain.build(), ListOutcome::Ready);

    {   // OK keeps the list as it is; the picker showed the weights.
        Lists t(historyWithCounts(frequencyCounts()));
        setUp(t);
        // The callback runs while the picker is shown: main form on TabSheet1, host not busy, each
        // box's hint holding its number's weight. Number 1 shows 5 and is ticked; 5, removed with
        // the last draw, shows 0 and stays clear.
        t.w.host.modal["Form6"] = [&] {
            EXPECT_EQ(t.w.m.PageControl1.activePage, "TabSheet1");
            EXPECT_FALSE(t.w.host.busy);
            EXPECT_TRUE(t.w.m.form6["BitBtn3"].visible);
            EXPECT_EQ(t.w.m.form6["CheckBox1"].hint, "5");
            EXPECT_TRUE(t.w.m.form6["CheckBox1"].checked);
            EXPECT_EQ(t.w.m.form6["CheckBox5"].hint, "0");
            EXPECT_FALSE(t.w.m.form6["CheckBox5"].checked);
            EXPECT_EQ(t.w.m.form6["CheckBox7"].caption, "7");
            // OK returns the list untouched, so entries match the reference up to E.
            return ModalResult::Ok;
        };
        ASSERT_EQ(t.build(), ListOutcome::Ready);
        EXPECT_EQ(t.list.E, plain.list.E);
        EXPECT_TRUE(std::equal(t.list.entries.begin(), t.list.entries.begin() + t.list.E + 1,
                               plain.list.entries.begin()));
    }
    {   // "&Rechnen" without a change: the same weights, from index 1 on.
        Lists t(historyWithCounts(frequencyCounts()));
        setUp(t);
        // Retry stands for "&Rechnen": the list is rebuilt from the picker's weights, which starts
        // at index 1 and leaves entry 0 blank, so E grows by one while each weight is unchanged.
        t.w.host.modal["Form6"] = [] { return ModalResult::Retry; };
        ASSERT_EQ(t.build(), ListOutcome::Ready);
        EXPECT_EQ(t.weights(), plain.weights());
        EXPECT_EQ(t.list.entries[0], 0);
        EXPECT_EQ(t.list.E, plain.list.E + 1);
        for (int i = 1; i <= t.list.E; ++i) EXPECT_NE(t.list.entries[i], 0);
    }
    {   // The abort button or the window's close ends the command.
        // Form6 gets no scripted answer here, and the build must report Cancelled.
        Lists t(historyWithCounts(frequencyCounts()));
        setUp(t);
        EXPECT_EQ(t.build(), ListOutcome::Cancelled);
    }
}

// Each case ticks exactly the listed boxes with the given hint text, clears all others and answers
// Retry, so the list is rebuilt from those weights.
TEST(NumberList, RebuiltListFollowsThePickersWeights) {
    const struct {
        const char* what;
        std::map<int, std::string> boxes;   // checked boxes and their weights
        ListOutcome outcome;
        std::map<int, int> weights;
        const char* message;                // part of the message, "" for none
    } cases[] = {
        {"weights as given, 0 counts as 1, a negative weight gives nothing",
         {{3, "2"}, {7, "0"}, {8, "-2"}, {90, "1"}}, ListOutcome::Ready, {{3, 2}, {7, 1}, {8, 0}, {90, 1}}, ""},
        {"no box ticked", {}, ListOutcome::Ready, {}, ""},
        {"a weight that is no number", {{3, "2"}, {7, "x"}}, ListOutcome::Cancelled, {}, "Zahl 7 (\"x\")"},
        {"an absurd weight", {{12, "5000000"}}, ListOutcome::Cancelled, {}, "Zahl 12"},
    };
    for (const auto& c : cases) {
        Lists t({});
        t.w.check("CheckBox15", false);
        t.w.check("CheckBox20", true);
        t.w.host.modal["Form6"] = [&] {
            for (int n = 1; n <= 90; ++n) {
                Control& b = t.w.m.form6["CheckBox" + std::to_string(n)];
                const auto it = c.boxes.find(n);
                b.checked = it != c.boxes.end();
                if (b.checked) b.hint = it->second;
            }
            return ModalResult::Retry;
        };
        // Worked for the first case: 3 at "2", 7 at "0" read as 1, 8 at "-2" dropped and 90 at "1"
        // give 2 + 1 + 0 + 1 = 4 entries at indices 1 to 4, so E is 4 and equals the total.
        ASSERT_EQ(t.build(), c.outcome) << c.what;
        if (c.outcome == ListOutcome::Ready) {
            EXPECT_EQ(t.list.entries[0], 0) << c.what;
            EXPECT_EQ(t.list.E, t.total()) << c.what;
            for (int n = 1; n <= 90; ++n) {
                const auto it = c.weights.find(n);
                EXPECT_EQ(t.list.weight(n), it == c.weights.end() ? 0 : it->second) << c.what << ": " << n;
            }
            EXPECT_TRUE(t.w.host.messages.empty()) << c.what;
        } else {
            // A rejected weight cancels the build with exactly one message naming the number; for
            // the non-number it also quotes the text read.
            ASSERT_EQ(t.w.host.messages.size(), 1u) << c.what;
            EXPECT_NE(t.w.host.messages[0].find(c.message), std::string::npos) << t.w.host.messages[0];
        }
    }
}

// All 90 boxes ticked at weight 100 want 9000 entries; with entry 0 left blank, the last filled
// index is 9000.
TEST(NumberList, GrowsBeyondItsDesignSize) {
    Lists t({});
    t.w.check("CheckBox20", true);
    t.w.host.modal["Form6"] = [&] {
        for (int n = 1; n <= 90; ++n) {
            Control& b = t.w.m.form6["CheckBox" + std::to_string(n)];
            b.checked = true;
            b.hint = "100";
        }
        return ModalResult::Retry;
    };
    ASSERT_EQ(t.build(), ListOutcome::Ready);
    EXPECT_EQ(t.list.E, 9000);
    for (int n = 1; n <= 90; ++n) EXPECT_EQ(t.list.weight(n), 100);

    // The passes themselves can want more than 501 entries.
    TipWindow w(realHistory());
    for (const char* box : {"CheckBox1", "CheckBox11", "CheckBox6", "CheckBox12", "CheckBox7", "CheckBox13",
                            "CheckBox2", "CheckBox19"})
        w.check(box, true);
    for (const char* ud : {"UpDown12", "UpDown14", "UpDown13"}) w.spin(ud, 75);
    RecentDraws recent;
    recent.draw[0] = {10, 20, 30, 40, 50, 60, 70, 80};
    Zahlenliste big;
    ASSERT_EQ(buildZahlenliste(w.m, recent, big), ListOutcome::Ready);
    int total = 0;
    for (int n = 1; n <= 90; ++n) total += big.weight(n);
    // fill must pass kDesignSize, and the list must still hold no blank up to E.
    EXPECT_GT(big.fill, Zahlenliste::kDesignSize);
    EXPECT_EQ(big.E + 1, total);
}
