// The "Analyse" window opened from its menu item: the odds of the typed rows
// and the counts of the row tests, computed off the window's thread, the stop
// button, and both tabs in German and English.

#include <QAction>
#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "app/AtomicFile.h"
#include "app/ui/MainWindow.h"
#include "draws/Dates.h"
#include "draws/DrawFile.h"
#include "evaluate/Odds.h"
#include "evaluate/ui/AnalysisWindow.h"
#include "output/TipFile.h"
#include "tips/Sheet.h"
#include "ui/UiSupport.h"

using namespace quintaro;

class AnalysisWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    std::unique_ptr<MainWindow> m_w;
    MainForm& ctl() { return m_w->controller(); }

    void fillRow(int r, const std::array<std::string, 6>& numbers) {
        SheetRow row = sheetRow(ctl().form1, r);
        for (int k = 0; k < 6; ++k) row.fields[static_cast<std::size_t>(k)]->text = numbers[static_cast<std::size_t>(k)];
        m_w->syncAll();
    }
    static QString cellText(QTableWidget* t, int row, int column) {
        return t->item(row, column) ? t->item(row, column)->text() : QString();
    }
    void shoot(QWidget* w, const QString& name) {
        const QByteArray dir = qgetenv("QUINTARO_SHOTS");
        if (!dir.isEmpty()) QVERIFY(w->grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png"));
    }

private slots:
    void init() { QVERIFY(uitest::startWindowIn(m_home, m_w)); }
    void cleanup() { uitest::stopWindow(m_home, m_w); }

    void menuOpensTheWindowWithBothResultsInTwoLanguages() {
        fillRow(1, {"3", "17", "25", "40", "61", "88"});
        fillRow(2, {"0", "0", "0", "0", "0", "0"});   // no tip
        fillRow(3, {"5", "17", "33", "40", "70", "90"});
        const OddsResult expected = sheetOdds({{3, 17, 25, 40, 61, 88}, {5, 17, 33, 40, 70, 90}});
        for (const char* language : {"Deutsch1", "Englisch1"}) {
            m_w->findChild<QAction*>(language)->trigger();
            const bool german = QString(language) == "Deutsch1";
            QString title, oddsCell, sixTip, allRows, chartTitle;
            int oddsRows = 0, testRows = 0;
            auto seen = uitest::onNextModal([&](QWidget* dlg) {
                auto* w = static_cast<AnalysisWindow*>(dlg);
                title = dlg->windowTitle();
                auto* odds = dlg->findChild<QTableWidget*>("OddsTable");
                auto* tests = dlg->findChild<QTableWidget*>("ConstraintsTable");
                // Both computations end while the window takes input.
                QTRY_VERIFY_WITH_TIMEOUT(!w->busy() && tests->rowCount() > 0, 60000);
                oddsRows = odds->rowCount();
                testRows = tests->rowCount();
                oddsCell = cellText(odds, 1, 1);
                sixTip = odds->item(5, 1)->toolTip();
                allRows = cellText(tests, testRows - 1, 0);
                auto* tabs = dlg->findChild<QTabWidget*>("AnalyseTabs");
                shoot(dlg, QString("analyse-odds-") + (german ? "de" : "en"));
                tabs->setCurrentIndex(1);
                QTest::qWait(50);
                shoot(dlg, QString("analyse-constraints-") + (german ? "de" : "en"));
            }, 5000);
            auto* item = m_w->findChild<QAction*>("Analyse1");
            QCOMPARE(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+A")));
            QCOMPARE(item->text(), german ? QString("A&nalyse") : QString("A&nalysis"));
            item->trigger();
            QTRY_VERIFY_WITH_TIMEOUT(*seen, 5000);
            QCOMPARE(title, german ? QString("Analyse") : QString("Analysis"));
            QCOMPARE(oddsRows, kHitClassCount);
            QCOMPARE(testRows, kRowOnlyTestCount + 1);
            const double p3 = expected.sheet[static_cast<std::size_t>(HitClass::ThreePlus)].value();
            const QString n = QLocale(german ? QLocale::German : QLocale::English).toString(static_cast<qlonglong>(std::llround(1 / p3)));
            QCOMPARE(oddsCell, (german ? "1 zu " : "1 in ") + n);
            QCOMPARE(sixTip, QString::fromStdString(expected.sheet[static_cast<std::size_t>(HitClass::Six)].text()));
            QCOMPARE(allRows, german ? QString("alle zusammen") : QString("all together"));
        }
    }

    void stopEndsTheCountAndTheWindowStaysUsable() {
        AnalysisWindow w(ctl(), m_w.get());
        w.show();
        auto* calc = w.findChild<QPushButton*>("ConstraintsCalculate");
        auto* stop = w.findChild<QPushButton*>("ConstraintsStop");
        QTest::mouseClick(calc, Qt::LeftButton);
        QVERIFY(w.busy());
        QVERIFY(stop->isEnabled() && !calc->isEnabled());
        QTest::mouseClick(stop, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w.busy(), 10000);
        QVERIFY(calc->isEnabled() && !stop->isEnabled());
        const QList<QLabel*> labels = w.findChildren<QLabel*>();
        bool said = false;
        for (QLabel* l : labels) said = said || l->text() == QString::fromStdString(ctl().Memo2[170]);
        QVERIFY(said);
        QCOMPARE(w.findChild<QTableWidget*>("ConstraintsTable")->rowCount(), 0);
        // Closing while a count runs stops it and waits for it.
        QTest::mouseClick(calc, Qt::LeftButton);
        QVERIFY(w.busy());
        w.close();
        QTRY_VERIFY_WITH_TIMEOUT(!w.busy(), 5000);
    }

    void chanceTabRunsTheBackTestApartFromTheSheet() {
        // Eight draws before the newest, twenty control runs, a fixed seed.
        const std::vector<TZiehung> draws = ctl().readDraws();
        QVERIFY(draws.size() > 20);
        MainForm::setPickerDate(ctl().DateTimePicker1, draws[draws.size() - 9].Datum);
        fillRow(1, {"3", "17", "25", "40", "61", "88"});
        std::array<std::array<std::string, 6>, 12> before;
        for (int r = 1; r <= 12; ++r) before[static_cast<std::size_t>(r - 1)] = sheetRow(ctl().form1, r).texts();
        for (const char* language : {"Deutsch1", "Englisch1"}) {
            m_w->findChild<QAction*>(language)->trigger();
            const bool german = QString(language) == "Deutsch1";
            AnalysisWindow w(ctl(), m_w.get());
            w.show();
            w.findChild<QTabWidget*>("AnalyseTabs")->setCurrentIndex(2);
            w.findChild<QSpinBox*>("ChanceRuns")->setValue(20);
            w.findChild<QLineEdit*>("ChanceSeed")->setText("4711");
            QTest::mouseClick(w.findChild<QPushButton*>("ChanceCalculate"), Qt::LeftButton);
            QVERIFY(w.busy());
            // The window's sheet can be typed in meanwhile.
            QVERIFY(m_w->isEnabled());
            QTRY_VERIFY_WITH_TIMEOUT(!w.busy(), 120000);
            auto* t = w.findChild<QTableWidget*>("ChanceTable");
            QCOMPARE(t->rowCount(), 7);
            QCOMPARE(t->horizontalHeaderItem(1)->text(), german ? QString("Einstellungen") : QString("Settings"));
            // Every step scores the sheet's twelve rows; the control as many.
            qlonglong rows = 0;
            for (int g = 0; g < 7; ++g) rows += QLocale(german ? QLocale::German : QLocale::English).toLongLong(cellText(t, g, 1));
            QVERIFY(rows > 0);
            QCOMPARE(rows % 12, 0);
            QVERIFY(w.findChild<QChartView*>() != nullptr);
            QTest::qWait(50);
            shoot(&w, QString("analyse-chance-") + (german ? "de" : "en"));
            for (int r = 1; r <= 12; ++r)
                QCOMPARE(sheetRow(ctl().form1, r).texts(), before[static_cast<std::size_t>(r - 1)]);
        }
    }

    void replayTabComputesSavedTipsAgain() {
        // Tips computed in the window and saved with their provenance.
        ctl().Label28Click();
        QVERIFY(ctl().sheetProvenance.has_value());
        TipSheetTexts rows{};
        for (int r = 1; r <= 12; ++r) rows[static_cast<std::size_t>(r - 1)] = sheetRow(ctl().form1, r).texts();
        const QString same = m_home.filePath("same.klt"), changed = m_home.filePath("changed.klt"),
                      bare = m_home.filePath("bare.klt");
        writeTipFile(same.toStdString(), rows, &*ctl().sheetProvenance);
        TipSheetTexts other = rows;
        other[4] = {"1", "2", "3", "4", "5", "6"};
        writeTipFile(changed.toStdString(), other, &*ctl().sheetProvenance);
        writeTipFile(bare.toStdString(), rows);

        for (const char* language : {"Deutsch1", "Englisch1"}) {
            m_w->findChild<QAction*>(language)->trigger();
            const bool german = QString(language) == "Deutsch1";
            AnalysisWindow w(ctl(), m_w.get());
            w.show();
            w.findChild<QTabWidget*>("AnalyseTabs")->setCurrentIndex(3);
            auto* state = w.findChild<QLabel*>("ReplayState");
            QVERIFY(state);
            QVERIFY2(w.findChild<QLabel*>("SheetProvenance")->text().contains(german ? "Startwert " : "seed "),
                     qPrintable(w.findChild<QLabel*>("SheetProvenance")->text()));
            const struct {
                QString file;
                QString de, en;
            } cases[] = {
                {same, "Dieselben Reihen.", "The same rows."},
                {changed, "Andere Reihen.", "Different rows."},
                {bare, "keine Herkunftszeile", "no provenance line"},
            };
            for (const auto& c : cases) {
                w.replay(c.file);
                QTRY_VERIFY_WITH_TIMEOUT(!w.busy(), 60000);
                QVERIFY2(state->text().contains(german ? c.de : c.en), qPrintable(state->text()));
            }
            auto* t = w.findChild<QTableWidget*>("ReplayTable");
            w.replay(changed);
            QTRY_VERIFY_WITH_TIMEOUT(!w.busy(), 60000);
            QCOMPARE(t->rowCount(), 12);
            QCOMPARE(cellText(t, 4, 1), QString("1  2  3  4  5  6"));
            QVERIFY(cellText(t, 4, 2) != cellText(t, 4, 1));
            QCOMPARE(cellText(t, 0, 1), cellText(t, 0, 2));
            shoot(&w, QString("analyse-replay-") + (german ? "de" : "en"));
        }
    }

    void replayTabNamesEachSettingAndTheFirstDraw() {
        ctl().Label28Click();
        QVERIFY(ctl().sheetProvenance.has_value());
        TipSheetTexts rows{};
        for (int r = 1; r <= 12; ++r) rows[static_cast<std::size_t>(r - 1)] = sheetRow(ctl().form1, r).texts();
        const QString file = m_home.filePath("saved.klt");
        writeTipFile(file.toStdString(), rows, &*ctl().sheetProvenance);
        // A setting read, one not read, and a past draw changed since.
        ctl().form1["UpDown1"].position = 60;
        ctl().form1["CheckBox31"].checked = !ctl().form1["CheckBox31"].checked;
        m_w->syncAll();
        std::vector<TZiehung> draws = ctl().readDraws();
        QVERIFY(draws.size() > 20);
        TZiehung& z = draws[draws.size() - 20];
        const int was = z.Zahlen[5];
        z.Zahlen[5] = static_cast<std::uint8_t>(was == 90 ? 89 : 90);
        writeFileAtomically(ctl().drawFilePath(), DrawFile::serialize(draws));
        const QString day = QString::fromStdString(formatDdMmYyyy(z.Datum));

        for (const char* language : {"Deutsch1", "Englisch1"}) {
            m_w->findChild<QAction*>(language)->trigger();
            const bool german = QString(language) == "Deutsch1";
            AnalysisWindow w(ctl(), m_w.get());
            w.show();
            w.findChild<QTabWidget*>("AnalyseTabs")->setCurrentIndex(3);
            w.replay(file);
            QTRY_VERIFY_WITH_TIMEOUT(!w.busy(), 60000);
            const QString state = w.findChild<QLabel*>("ReplayState")->text();
            const QStringList expected =
                german ? QStringList{"Quersummen von … bis … im Tipp zulassen (UpDown1): gespeichert 50, jetzt 60",
                                     "Ziehung vom " + day + ": gespeichert "}
                       : QStringList{"Allow sums from … to … in each tip (UpDown1): saved 50, now 60",
                                     "Draw of " + day + ": saved "};
            for (const QString& e : expected) QVERIFY2(state.contains(e), qPrintable(state));
            QVERIFY2(!state.contains("CheckBox31"), qPrintable(state));
            QTest::qWait(50);
            shoot(&w, QString("analyse-replay-changes-") + (german ? "de" : "en"));
        }
    }
};

QTEST_MAIN(AnalysisWindowTest)
#include "AnalysisWindowTest.moc"
