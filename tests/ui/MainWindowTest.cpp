// The main window as a user sees it: start-up against the shipped history,
// navigation by clicks, the language menu, hints, resizing, the error box.

#include <QAction>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QAbstractAxis>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "app/MessageLines.h"
#include "app/ui/MainWindow.h"
#include "evaluate/ui/AnalysisWindow.h"
#include "app/ui/Setup.h"
#include "stats/ui/ChartView.h"
#include "ui/UiSupport.h"

using namespace quintaro;

class MainWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    std::unique_ptr<MainWindow> m_w;

    MainForm& ctl() { return m_w->controller(); }
    template <class T>
    T* find(const char* name) { return m_w->findChild<T*>(QString::fromLatin1(name)); }

private slots:
    void init() {
        QVERIFY(uitest::startWindowIn(m_home, m_w));
    }
    void cleanup() {
        uitest::stopWindow(m_home, m_w);
    }

    void startUpShowsTheNewestDraw() {
        QCOMPARE(ctl().Position, 4201);
        auto* line = find<QLabel>("Label35");
        QVERIFY(line);
        QVERIFY(line->text().contains("23.05.26"));
        QVERIFY(line->text().endsWith(" J:20 S:16"));
        QCOMPARE(find<QLabel>("Label13")->text(), QStringLiteral("QS: 262"));
        auto* tabs = find<QTabWidget>("PageControl1");
        QCOMPARE(tabs->count(), 6);
        QVERIFY(!tabs->isTabVisible(1));   // the hidden "Zahlen der letzten Ziehung"
    }

    void navigationButtonsStepThroughTheHistory() {
        auto* prev = find<QToolButton>("SpeedButton6");
        auto* next = find<QToolButton>("SpeedButton7");
        QTest::mouseClick(prev, Qt::LeftButton);
        QCOMPARE(ctl().Position, 4200);
        QVERIFY(find<QLabel>("Label35")->text().contains("22.05.26"));
        QTest::mouseClick(next, Qt::LeftButton);
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(ctl().Position, 4201);   // stays on the last draw
        QVERIFY(find<QLabel>("Label29")->text().contains("23.05.26"));
    }

    void languageMenuSwitchesMessagesAndCheckMarks() {
        auto* pl = find<QAction>("Polnisch1");
        QVERIFY(pl);
        pl->trigger();
        QCOMPARE(ctl().Sprache, 8);
        int checked = 0;
        for (const char* n : {"Deutsch1", "Englisch1", "Franzsisch1", "Spanisch1", "Trkisch1", "Russisch1",
                              "Italienisch1", "Niederlndisch1", "Polnisch1", "SCHECHISCH1"})
            checked += find<QAction>(n)->isChecked() ? 1 : 0;
        QCOMPARE(checked, 1);
        QVERIFY(find<QAction>("Polnisch1")->isChecked());
        QCOMPARE(QString::fromStdString(ctl().Memo2[24]), QStringLiteral("Zakład"));
        find<QAction>("Deutsch1")->trigger();
        QCOMPARE(QString::fromStdString(ctl().Memo2[24]), QStringLiteral("Tipp"));
    }

    // The chart says its caption and legend in the language just chosen,
    // without a chart button being pressed.
    void chartFollowsALanguageSwitch() {
        auto* view = find<ChartView>("Chart1");
        QVERIFY(view);
        ctl().bringToFront(ctl().TabSheet5);   // the "Diagramm" tab in front
        m_w->syncAll();
        const QByteArray shots = qgetenv("QUINTARO_SHOTS");
        const struct {
            const char* menuItem;
            int message;
        } cases[] = {{"Englisch1", 0}, {"Russisch1", 0}, {"Trkisch1", 0}, {"Deutsch1", 0}};
        for (const auto& c : cases) {
            find<QAction>(c.menuItem)->trigger();
            QTest::qWait(20);
            const QString caption = QString::fromStdString(ctl().Memo2[c.message]).toHtmlEscaped().replace(' ', "&nbsp;");
            const auto axes = view->chart()->axes(Qt::Horizontal);
            QVERIFY(!axes.isEmpty());
            QVERIFY2(axes.front()->titleText().startsWith(caption), qPrintable(axes.front()->titleText()));
            QStringList legend;
            for (QLegendMarker* marker : view->chart()->legend()->markers())
                if (marker->isVisible()) legend << marker->label();
            QVERIFY(view->chart()->legend()->isVisible());
            QCOMPARE(legend, (QStringList{QString::fromStdString(messageOr(ctl().Memo2, kTextOtherNumbers, "")),
                                          QString::fromStdString(messageOr(ctl().Memo2, kTextPrimes, ""))}));
            if (!shots.isEmpty()) {
                QTest::qWait(50);
                m_w->grab().save(QString::fromLocal8Bit(shots) + "/chart-after-switch-" + c.menuItem + ".png");
            }
        }
    }

    // The "Analyse" window writes in the main window's font.
    void analyseWindowUsesTheMainWindowsFont() {
        m_w->showAnalysis();
        QVERIFY(m_w->analysisWindow());
        const QFont font = m_w->analysisWindow()->font();
        QCOMPARE(font.family(), find<QTabWidget>("PageControl1")->font().family());
        QCOMPARE(font.pointSize(), find<QTabWidget>("PageControl1")->font().pointSize());
    }

    // The status bar is a line high when empty, and the tabs reach down to it:
    // no empty strip between them or under it.
    void statusBarIsOneLineRightUnderTheTabs() {
        QStatusBar* bar = m_w->statusBar();
        const int line = QFontMetrics(find<QLabel>("StatusBar1Panel1")->font()).lineSpacing();
        for (const std::string text : {std::string(), std::string("Lade …")}) {
            ctl().setStatus(0, text);
            ctl().setStatus(1, text);
            m_w->syncAll();
            QTest::qWait(20);
            QVERIFY2(bar->height() >= line, qPrintable(QString::number(bar->height())));
            QVERIFY(bar->height() < 2 * line + 4);
            auto* tabs = find<QTabWidget>("PageControl1");
            const int tabsBottom = tabs->mapTo(m_w.get(), QPoint(0, tabs->height())).y();
            QVERIFY2(std::abs(bar->geometry().top() - tabsBottom) <= 3,
                     qPrintable(QString("tabs end at %1, status bar starts at %2").arg(tabsBottom).arg(bar->geometry().top())));
        }
    }

    void hoveringShowsTheHintInTheStatusBar() {
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(find<QToolButton>("SpeedButton7"), &enter);
        QCOMPARE(find<QLabel>("StatusBar1Panel1")->text(), QStringLiteral("nächste Ziehung anzeigen"));
        // A hint too long for the panel stays on one line: the layout does not
        // change as the mouse moves.
        const int barHeight = m_w->statusBar()->height();
        ctl().form1["SpeedButton6"].hint = std::string(40, 'x') + " vorherige Ziehung anzeigen " + std::string(60, 'y');
        QApplication::sendEvent(find<QToolButton>("SpeedButton6"), &enter);
        QTest::qWait(20);
        auto* panel = find<StatusPanel>("StatusBar1Panel1");
        QCOMPARE(panel->lines(), 1);
        QVERIFY(panel->text().endsWith(QChar(0x2026)));
        QCOMPARE(m_w->statusBar()->height(), barHeight);
    }

    void doublingTheHeightDoublesTheControls() {
        const Rect before = ctl().form1["Edit1"].geom;
        const int h = ctl().Groesse;
        m_w->resize(m_w->width(), m_w->height() + h);
        QTRY_COMPARE(ctl().Groesse, 2 * h);
        const Rect after = ctl().form1["Edit1"].geom;
        QCOMPARE(after.x, 2 * before.x);
        QCOMPARE(after.w, 2 * before.w);
        QCOMPARE(m_w->findChild<QWidget*>("Edit1")->width(), after.w);
        // Width alone scales nothing.
        m_w->resize(m_w->width() + 100, m_w->height());
        QTest::qWait(20);
        QCOMPARE(ctl().form1["Edit1"].geom.w, after.w);
    }

    void menuShortcutsComeBeforeTheKeysOfANumberField() {
        // The update itself would reach for the draw server: count the command.
        int updates = 0;
        ctl().bind("Form1", "BitBtn1", Event::Click, [&updates](MainForm&, Control&) { ++updates; });
        m_w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
        auto* edit = find<QLineEdit>("Edit1");
        edit->setFocus();
        QTest::keyClicks(edit, "17");
        for (QWidget* field : {static_cast<QWidget*>(edit), static_cast<QWidget*>(find<QSpinBox>("UpDown3"))}) {
            field->setFocus();
            QTRY_VERIFY(field->hasFocus());
            const int before = updates;
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QCOMPARE(updates, before + 1);
        }
        QVERIFY(!edit->hasSelectedText());
        // Other keys still reach the field.
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QStringLiteral("1"));
    }

    void anErrorInACommandShowsTheErrorBoxAndTheProgramGoesOn() {
        // The draw file replaced by a folder: reading it fails.
        QFile::remove(m_home.path() + "/quintaro.dat");
        QDir().mkpath(m_home.path() + "/quintaro.dat");
        QString text;
        auto seen = uitest::onNextModal([&](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) text = box->text();
        });
        QTest::mouseClick(find<QToolButton>("SpeedButton7"), Qt::LeftButton);
        QTRY_VERIFY(*seen);
        QVERIFY(text.contains("quintaro.dat"));
        QVERIFY(m_w->isVisible());
    }

    void settingsSurviveARestart() {
        auto* box = find<QCheckBox>("CheckBox3");
        QVERIFY(box->isChecked());
        box->click();
        find<QSpinBox>("UpDown7")->setValue(120);
        auto* e = find<QLineEdit>("Edit1");
        e->setFocus();
        QTest::keyClicks(e, "17");
        find<QAction>("Englisch1")->trigger();
        m_w->resize(m_w->width(), m_w->height() + 100);
        QTest::qWait(20);
        const int height = ctl().form1.self().geom.h;
        QVERIFY(m_w->close());
        m_w = uitest::startWindow(m_home.path());
        QVERIFY(m_w);
        QVERIFY(!find<QCheckBox>("CheckBox3")->isChecked());
        QCOMPARE(find<QSpinBox>("UpDown7")->value(), 120);
        QCOMPARE(ctl().LaufMax, 120000);
        QCOMPARE(find<QLineEdit>("Edit1")->text(), QStringLiteral("17"));
        QCOMPARE(ctl().Sprache, 1);
        QVERIFY(find<QAction>("Englisch1")->isChecked());
        QCOMPARE(ctl().form1.self().geom.h, height);
    }

    // A new user's first start speaks the locale's language; from then on the
    // stored language wins over the locale.
    void firstStartSpeaksTheLocalesLanguage() {
        m_w.reset();
        QFile::remove(m_home.path() + "/settings.reg");   // no language stored
        auto startWith = [&](const char* lang) {
            qputenv("LC_ALL", "");
            qputenv("LC_MESSAGES", "");
            qputenv("LANG", lang);
            qputenv("QUINTARO_HOME", m_home.path().toLocal8Bit());
            StartOptions o = startOptionsFromEnvironment({"quintaro"});
            qunsetenv("QUINTARO_HOME");
            qputenv("LC_ALL", "C.UTF-8");
            o.home = m_home.path().toStdString() + "/";
            o.dataFolder.clear();   // the language files of the test's program folder
            o.runUpdate = false;
            m_w = std::make_unique<MainWindow>(o);
            installPlatformSeams(m_w->controller());
            m_w->show();
            QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
            m_w->startUp();
        };
        startWith("es_ES.UTF-8");
        QCOMPARE(ctl().Sprache, 3);
        QVERIFY(find<QAction>("Spanisch1")->isChecked());
        QCOMPARE(QString::fromStdString(ctl().Memo2[24]), QStringLiteral("Apuesta"));
        QVERIFY(m_w->close());
        startWith("cs_CZ.UTF-8");   // the stored Spanish wins
        QCOMPARE(ctl().Sprache, 3);
        find<QAction>("SCHECHISCH1")->trigger();
        QVERIFY(m_w->close());
        startWith("es_ES.UTF-8");
        QCOMPARE(ctl().Sprache, 9);
        QCOMPARE(QString::fromStdString(ctl().Memo2[24]), QStringLiteral("Sloupec"));
    }

    void screenshotsOfEveryTab() {
        const QByteArray dir = qgetenv("QUINTARO_SHOTS");
        if (dir.isEmpty()) QSKIP("set QUINTARO_SHOTS to a folder to save screenshots");
        auto* tabs = find<QTabWidget>("PageControl1");
        auto* sub = find<QTabWidget>("PageControl2");
        auto shoot = [&](const QString& name) {
            QTest::qWait(50);
            QVERIFY(m_w->grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png"));
        };
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i)) continue;
            tabs->setCurrentIndex(i);
            if (tabs->widget(i)->objectName() == "TabSheet6") {
                for (int j = 0; j < sub->count(); ++j) {
                    sub->setCurrentIndex(j);
                    shoot(sub->widget(j)->objectName());
                }
            } else {
                shoot(tabs->widget(i)->objectName());
            }
        }
        for (const char* lang : {"Russisch1", "SCHECHISCH1", "Trkisch1", "Polnisch1", "Englisch1"}) {
            find<QAction>(lang)->trigger();
            tabs->setCurrentIndex(2);
            sub->setCurrentIndex(1);
            shoot(QString("Statistisch-") + lang);
            tabs->setCurrentIndex(4);
            shoot(QString("Datenbank-") + lang);
        }
        find<QAction>("Deutsch1")->trigger();
        // The dialogs: draw entry and number picker.
        for (const char* button : {"BitBtn8", "Tipp1Edit"}) {
            auto seen = uitest::onNextModal([&](QWidget* dlg) {
                QTest::qWait(50);
                QVERIFY(dlg->grab().save(QString::fromLocal8Bit(dir) + "/dialog-" + button + ".png"));
            });
            QTest::mouseClick(m_w->findChild<QWidget*>(button), Qt::LeftButton);
            QVERIFY(*seen);
        }
        tabs->setCurrentIndex(0);
        m_w->resize(1280, 800);
        shoot("big");
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
