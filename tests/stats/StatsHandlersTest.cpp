// The chart commands of the main window: entry points, tab switching and the
// fields they leave behind.

#include <gtest/gtest.h>

#include "app/AtomicFile.h"
#include "app/MainForm.h"
#include "draws/DrawFile.h"
#include "stats/Statistics.h"
#include "stats/StatsFixtures.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"

using namespace quintaro;
using namespace quintaro::test;

namespace {

struct Window {
    TempDir dir;
    ScriptedHost host;
    MainForm m{host};
    explicit Window(const std::vector<TZiehung>& draws, bool writeFile = true) {
        m.Home = dir.str();
        m.Memo2 = numberedMessages();
        m.DateTimePicker2.date = kStart;
        m.DateTimePicker1.date = kEnd;
        if (writeFile) writeFileAtomically(m.drawFilePath(), DrawFile::serialize(draws));
    }
    void click(const std::string& control) {
        m.PageControl1.activePage = "TabSheet1";
        m.Chart1.bottomAxis.title.clear();
        ASSERT_TRUE(m.dispatch("Form1", control, Event::Click)) << control;
    }
    bool chartInFront() const { return m.PageControl1.activePage == "TabSheet5"; }
};

std::vector<TZiehung> history() {
    return {draw(kStart - 3, {1, 2, 3, 4, 5, 6, 7, 8}),
            draw(kStart, {11, 12, 13, 30, 50, 70, 20, 0}),
            draw(kStart + 4, {40, 41, 42, 43, 60, 2, 88, 3}),
            draw(kEnd, {5, 6, 7, 8, 80, 81, 9, 5}),
            draw(kEnd + 3, {21, 22, 23, 24, 25, 26, 27, 28})};
}

}  // namespace

TEST(StatsEntryPoints, EachControlRunsItsStatisticAndShowsTheChartTabAsItShould) {
    const struct {
        const char* control;
        const char* caption;       // part of the statistic's caption
        bool front;                // chart tab in front after a normal run
        bool frontOnFileError;     // ... after the draw file could not be read
    } cases[] = {
        {"SpeedButton200", "M0     M1: ", false, false},
        {"SpeedButton26", "M0     M1: ", false, false},
        {"CheckBox33", "M0     M1: ", false, false},
        {"SpeedButton900", "M13     M1: ", false, false},
        {"Label88", "M13     M1: ", true, true},
        {"SpeedButton17", "M13     M1: ", true, true},
        {"Button5", "M28", true, false},
        {"SpeedButton9", "M28", true, false},
        {"SpeedButton22", "M28", true, false},
        {"Button2", "   M9 :", true, false},
        {"SpeedButton1", "   M9 :", true, false},
        {"SpeedButton21", "   M9 :", true, false},
        {"Label89", "   M9 :", true, true},
        {"SpeedButton23", "   M9 :", true, true},
        {"Button3", "   M11 M10 :", true, false},
        {"SpeedButton3", "   M11 M10 :", true, false},
        {"SpeedButton27", "   M11 M10 :", true, false},
        {"Label91", "   M11 M10 :", true, true},
        {"SpeedButton24", "   M11 M10 :", true, true},
        {"Button4", "   M15 M10 : ", true, false},
        {"SpeedButton2", "   M15 M10 : ", true, false},
        {"SpeedButton28", "   M15 M10 : ", true, false},
        {"Label90", "   M15 M10 : ", true, true},
        {"SpeedButton25", "   M15 M10 : ", true, true},
        // The property charts read no draw from a missing file, without a message.
        {"Button9", "M44 ", true, true},
        {"SpeedButton29", "M44 ", true, true},
        {"Button10", "M46 ", true, true},
        {"SpeedButton32", "M46 ", true, true},
        {"Button11", "M48 ", true, true},
        {"SpeedButton31", "M48 ", true, true},
        {"Button6", "M29", true, true},
    };
    Window w(history());
    Window missing({}, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        w.click(c.control);
        EXPECT_NE(w.m.Chart1.bottomAxis.title.find(c.caption), std::string::npos)
            << w.m.Chart1.bottomAxis.title;
        EXPECT_EQ(w.chartInFront(), c.front);
        EXPECT_FALSE(w.host.busy);

        const std::size_t errors = missing.host.errors.size();
        missing.click(c.control);
        EXPECT_EQ(missing.chartInFront(), c.frontOnFileError);
        const bool readsFile = std::string(c.control) != "Button6";
        const bool quiet = std::string(c.caption).rfind("M4", 0) == 0 || !readsFile;
        EXPECT_EQ(missing.host.errors.size(), errors + (quiet ? 0 : 1));
        EXPECT_FALSE(missing.host.busy);
    }
    EXPECT_TRUE(w.host.errors.empty());
}

TEST(StatsHandlers, WindowFieldsAfterEachStatistic) {
    Window w(history());
    const double untouched = 12345;
    const struct {
        void (MainForm::*run)();
        bool setsEnd;      // dfb := window end
        bool setsZahl;     // Zahl := last window draw
    } cases[] = {
        {&MainForm::SpeedButton2Click, true, false}, {&MainForm::Button5Click, true, false},
        {&MainForm::SpeedButton9Click, true, false}, {&MainForm::Button2Click, false, true},
        {&MainForm::Button3Click, true, true},       {&MainForm::Button4Click, true, true},
        {&MainForm::Button9Click, false, true},      {&MainForm::Button10Click, false, true},
        {&MainForm::Button11Click, false, true},
    };
    const std::array<std::int32_t, 9> before{0, 1, 1, 1, 1, 1, 1, 1, 1};
    const std::array<std::int32_t, 9> lastDraw{0, 5, 6, 7, 8, 80, 81, 9, 5};
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(i++);
        w.m.aktDatum = w.m.dfb = untouched;
        w.m.Zahl = before;
        (w.m.*c.run)();
        EXPECT_EQ(w.m.aktDatum, kStart);
        EXPECT_EQ(w.m.dfb, c.setsEnd ? kEnd : untouched);
        EXPECT_EQ(w.m.Zahl, c.setsZahl ? lastDraw : before);
    }
    // The sheet distribution reads the sheet only.
    w.m.aktDatum = w.m.dfb = untouched;
    w.m.Button6Click();
    EXPECT_EQ(w.m.aktDatum, untouched);
    EXPECT_EQ(w.m.dfb, untouched);
}

namespace {

// The group statistic as a literal scan: every start number of every window
// draw through the hit test. Returns the counters; leaves the fields in m.
std::array<int, 91> literalGroupScan(MainForm& m, const std::vector<TZiehung>& draws,
                                     double start, double end, int size) {
    std::array<int, 91> counter{};
    const int last = 91 - size;
    for (const TZiehung& z : draws) {
        if (!(z.Datum > start && z.Datum <= end)) continue;
        for (int i = 1; i <= 8; ++i) m.Zahl[i] = z.Zahlen[i - 1];
        for (int s = 1; s <= last; ++s) {
            std::array<std::string, 6> row{"0", "0", "0", "0", "0", "0"};
            for (int i = 0; i < size; ++i) row[i] = std::to_string(s + i);
            m.Zettelcheck(row);
            if (m.Gewinn == size) ++counter[s];
        }
    }
    return counter;
}

}  // namespace

TEST(StatsHandlers, GroupStatisticsLeaveExactlyWhatTheLiteralHitTestScanLeaves) {
    // Random histories with ordinary draws mixed with broken records (repeats,
    // zeros, numbers above 90) and random windows, some of them empty.
    unsigned x = 2024;
    auto next = [&](int mod) {
        x = x * 1664525u + 1013904223u;
        return static_cast<int>((x >> 8) % static_cast<unsigned>(mod));
    };
    for (int round = 0; round < 40; ++round) {
        std::vector<TZiehung> draws;
        const int n = 1 + next(30);
        for (int d = 0; d < n; ++d) {
            std::array<int, 8> v{};
            const bool broken = next(4) == 0;
            for (int i = 0; i < 8; ++i) v[i] = broken ? next(100) : 1 + next(90);
            if (!broken) {   // six distinct main numbers, runs made likely
                const int base = 1 + next(80);
                for (int i = 0; i < 6; ++i) v[i] = base + i + next(3) * i;
                for (int i = 0; i < 6; ++i)
                    if (v[i] > 90) v[i] = 90 - i;
            }
            draws.push_back(draw(kStart - 5 + d, v));
        }
        const double start = kStart - 6 + next(n + 2), end = start + next(n + 2);
        for (int size = 2; size <= 4; ++size) {
            SCOPED_TRACE(testing::Message() << "round " << round << " size " << size);
            Window a(draws);
            a.m.DateTimePicker2.date = start;
            a.m.DateTimePicker1.date = end;
            ScriptedHost h2;
            MainForm b(h2);
            for (MainForm* m : {&a.m, &b}) {   // the same leftovers before the run
                m->Zahl = {0, 9, 9, 9, 9, 9, 9, 9, 9};
                m->Gewinn = 7;
                m->Treffer.fill(3);
                m->Zusatz = m->Super = true;
            }
            if (size == 2) a.m.Button2Click();
            if (size == 3) a.m.Button3Click();
            if (size == 4) a.m.Button4Click();
            const std::array<int, 91> expected = literalGroupScan(b, draws, start, end, size);
            for (const ChartBar& bar : a.m.Chart1.Series2.bars)
                ASSERT_EQ(bar.y, expected[static_cast<int>(bar.x)]) << "bar " << bar.x;
            EXPECT_EQ(a.m.Zahl, b.Zahl);
            EXPECT_EQ(a.m.Gewinn, b.Gewinn);
            EXPECT_EQ(a.m.Treffer, b.Treffer);
            EXPECT_EQ(a.m.Zusatz, b.Zusatz);
            EXPECT_EQ(a.m.Super, b.Super);
        }
    }
}

TEST(StatsHandlers, ChanceOverlayAddsALineAndATestButLeavesTheBarsAlone) {
    Window w(history());
    w.m.SpeedButton2Click();
    const ChartModel plain = w.m.Chart1;
    EXPECT_TRUE(plain.expectedLine.empty());
    EXPECT_TRUE(plain.extraCaption.empty());

    w.m.form1["CheckBox33"].checked = true;
    w.click("CheckBox33");
    const ChartModel& c = w.m.Chart1;
    EXPECT_EQ(c.Series2.bars, plain.Series2.bars);
    EXPECT_EQ(c.leftAxis.minimum, plain.leftAxis.minimum);
    EXPECT_EQ(c.leftAxis.maximum, plain.leftAxis.maximum);
    EXPECT_EQ(c.leftAxis.automatic, plain.leftAxis.automatic);
    EXPECT_EQ(c.bottomAxis.title, plain.bottomAxis.title);
    // Three draws in the window (start day included), two with a SuperStar:
    // (7 x 3 + 2) / 90 per number.
    ASSERT_EQ(c.expectedLine.size(), 90u);
    EXPECT_DOUBLE_EQ(c.expectedLine[0], 23.0 / 90);
    EXPECT_NE(c.extraCaption.find("Chi-Quadrat"), std::string::npos);

    // Any other statistic drops the overlay.
    w.m.Button5Click();
    EXPECT_TRUE(w.m.Chart1.expectedLine.empty());
    EXPECT_TRUE(w.m.Chart1.extraCaption.empty());
}

TEST(StatsHandlers, SheetDistributionReadsTheSeventyTwoFieldsInRowOrder) {
    Window w(history());
    const char* order[] = {"Edit1", "Edit36", "Edit43", "Edit54", "Edit56", "Edit79"};
    for (auto& c : w.m.form1.controls())
        if (c.kind == Kind::Edit) c.text = "0";
    int v = 1;
    for (const char* name : order) w.m.form1[name].text = std::to_string(v++);
    w.m.form1["Edit37"].text = "2";   // a settings field, not on the sheet
    w.m.Button6Click();
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(w.m.Chart1.Series2.bars[n - 1].y, 1) << n;
    EXPECT_EQ(w.m.Chart1.Series2.bars[6].y, 0);

    // A field that is no number ends the counting there: row 7 onwards is lost.
    w.m.form1["Edit43"].text = "x";
    w.m.Button6Click();
    EXPECT_EQ(w.m.Chart1.Series2.bars[1].y, 1);   // Edit36, before it
    EXPECT_EQ(w.m.Chart1.Series2.bars[3].y, 0);   // Edit54, after it
}
