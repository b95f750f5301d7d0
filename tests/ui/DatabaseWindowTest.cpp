// The "Datenbank" tab as a user works with it: the update from the stand-in
// draw server on 127.0.0.1, entering a draw in the dialog, deleting one.

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QSpinBox>
#include <QMessageBox>
#include <QTest>

#include "app/ui/MainWindow.h"
#include "app/ui/Setup.h"
#include "draws/DrawFile.h"
#include "support/LoopbackHttp.h"
#include "ui/UiSupport.h"

using namespace quintaro;

class DatabaseWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    std::unique_ptr<MainWindow> m_w;

    template <class T>
    T* find(const QString& name) { return m_w->findChild<T*>(name); }
    MainForm& ctl() { return m_w->controller(); }
    std::vector<TZiehung> draws() { return DrawFile::read(ctl().drawFilePath()).draws; }

private slots:
    void init() {
        QVERIFY(uitest::startWindowIn(m_home, m_w));
    }
    void cleanup() {
        qunsetenv("QUINTARO_SERVER");
        uitest::stopWindow(m_home, m_w);
    }

    void updateFetchesTheMissingDaysFromTheServer() {
        // The server knows the shipped history plus invented draws up to
        // yesterday; the program's history ends on 23 May 2026.
        const std::string yesterday = formatYyyymmdd(ctl().today() - 1);
        test::DrawServer server({"--csv", QUINTARO_DATA_DIR "/draws-6of90.csv", "--demo-until", yesterday});
        qputenv("QUINTARO_SERVER", QByteArray::fromStdString(server.base()));
        const std::size_t before = draws().size();
        QTest::mouseClick(find<QPushButton>("BitBtn1"), Qt::LeftButton);
        const auto after = draws();
        QVERIFY(after.size() > before);
        QVERIFY(after.back().Datum <= ctl().today() - 1);
        QCOMPARE(ctl().Position, static_cast<int>(after.size()) - 1);
        QVERIFY(find<QPushButton>("BitBtn1")->isEnabled());
        QVERIFY(!find<QWidget>("SpeedButton8")->isVisible());
    }

    // Clicking into the day, month or year of a date field and typing sets
    // the date, as in any desktop date field.
    void typingDigitsIntoADateFieldSetsTheDate() {
        ctl().bringToFront(ctl().form1["TabSheet4"]);
        m_w->syncAll();
        auto* picker = find<QDateEdit>("DateTimePicker1");
        QVERIFY(picker->isVisible());
        auto* edit = picker->findChild<QLineEdit*>();
        const struct {
            int cursor;   // where the click lands in "05.09.2026"
            const char* typed;
            QDate date;
        } cases[] = {{8, "2010", QDate(2010, 9, 5)}, {1, "17", QDate(2026, 9, 17)}, {4, "03", QDate(2026, 3, 5)}};
        for (const auto& c : cases) {
            MainForm::setPickerDate(ctl().form1["DateTimePicker1"], encodeDate(2026, 9, 5));
            m_w->syncAll();
            QCOMPARE(edit->text(), QStringLiteral("05.09.2026"));
            picker->setFocus();
            edit->setCursorPosition(c.cursor);
            const QPoint at = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            edit->setCursorPosition(0);
            QTest::mouseClick(edit, Qt::LeftButton, {}, at);
            QTest::keyClicks(picker, c.typed);
            QCOMPARE(picker->date(), c.date);
            QCOMPARE(ctl().form1["DateTimePicker1"].date, static_cast<double>(QDate(1899, 12, 30).daysTo(c.date)));
        }
    }

    // The entry dialog's title, and that of its box, speak the program's language.
    void entryDialogSpeaksTheProgramsLanguage() {
        find<QAction>("Russisch1")->trigger();
        QString title, boxTitle;
        std::shared_ptr<bool> boxSeen;
        auto seen = uitest::onNextModal([&](QWidget* dlg) {
            title = dlg->windowTitle();
            for (int i = 1; i <= 6; ++i) dlg->findChild<QSpinBox*>("UpDown" + QString::number(i))->setValue(9);
            boxSeen = uitest::onNextModal([&](QWidget* box) {
                boxTitle = box->windowTitle();
                uitest::onNextModal([](QWidget* again) { again->close(); });   // the dialog again: leave it
            });
            QTest::mouseClick(dlg->findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
        });
        QTest::mouseClick(find<QPushButton>("BitBtn8"), Qt::LeftButton);
        QVERIFY(*seen);
        QVERIFY(boxSeen && *boxSeen);
        QCOMPARE(title, QString::fromUtf8("Ввод чисел тиража"));
        QCOMPARE(boxTitle, title);
    }

    void enteringADrawOfAStoredDateReplacesIt() {
        const std::size_t before = draws().size();
        auto seen = uitest::onNextModal([](QWidget* dlg) {
            // Preset from the shown draw of 23 May 2026.
            QCOMPARE(dlg->findChild<QDateEdit*>("DateTimePicker1")->date(), QDate(2026, 5, 23));
            const int values[8] = {40, 3, 90, 12, 7, 55, 8, 0};
            for (int i = 0; i < 8; ++i)
                dlg->findChild<QSpinBox*>("UpDown" + QString::number(i + 1))->setValue(values[i]);
            QTest::mouseClick(dlg->findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
        });
        QTest::mouseClick(find<QPushButton>("BitBtn8"), Qt::LeftButton);
        QVERIFY(*seen);
        const auto after = draws();
        QCOMPARE(after.size(), before);
        const std::array<std::uint8_t, 8> expected{3, 7, 12, 40, 55, 90, 8, 0};
        QVERIFY(after.back().Zahlen == expected);
        QVERIFY(find<QLabel>("Label29")->text().contains("  3  7  12  40  55  90 J:8 S:0"));
    }

    void drawRepetitionAnalysisRepaintsButTakesNoInput() {
        // Four hundred draws to count; threshold 7 never asks.
        const auto all = draws();
        ctl().DateTimePicker1.date = all[all.size() - 400].Datum;
        m_w->syncAll();
        int userSteps = 0;
        ctl().bind("Form1", "SpeedButton6", Event::Click, [&userSteps](MainForm& m, Control&) {
            ++userSteps;
            m.SpeedButton6Click();
        });
        // Once the count runs (busy cursor), click "previous draw" and type
        // into a field, as an impatient user would.
        QString statusAtClick;
        bool clicked = false;
        QTimer clicker;
        connect(&clicker, &QTimer::timeout, this, [&] {
            if (!QApplication::overrideCursor() || clicked) return;
            clicked = true;
            statusAtClick = find<QLabel>("StatusBar1Panel1")->text();
            QTest::mouseClick(find<QWidget>("SpeedButton6"), Qt::LeftButton);
            QTest::keyClicks(find<QWidget>("Edit1"), "9");
        });
        clicker.start(0);
        auto seen = uitest::onNextModal([](QWidget* dlg) {
            if (auto* input = qobject_cast<QInputDialog*>(dlg)) {
                input->setTextValue("7");
                input->accept();
            }
        });
        QTest::mouseClick(find<QPushButton>("BitBtn19"), Qt::LeftButton);
        clicker.stop();
        QVERIFY(*seen);
        QVERIFY(clicked);
        // The window was repainted during the count: the status shows the
        // date of a draw being counted.
        QVERIFY(QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d{4}$").match(statusAtClick).hasMatch());
        QCOMPARE(userSteps, 0);
        QTest::qWait(50);
        QCOMPARE(userSteps, 0);   // dropped, not run afterwards
        QCOMPARE(find<QLineEdit>("Edit1")->text(), QString::number(all[all.size() - 2].Zahlen[0]));
        QVERIFY(QFile::exists(m_home.path() + "/Test.rtf"));
        QCOMPARE(ctl().Position, static_cast<int>(all.size()) - 1);
    }

    void deletingAsksInGermanAndRemovesTheShownDrawOnYes() {
        const std::size_t before = draws().size();
        // The question names the draw, Qt's own buttons speak German, and
        // Enter answers No.
        QString text, yes, no;
        bool noIsDefault = false;
        auto seen = uitest::onNextModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box) return;
            text = box->text();
            yes = box->button(QMessageBox::Yes)->text();
            no = box->button(QMessageBox::No)->text();
            noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
            QTest::keyClick(box, Qt::Key_Return);
        });
        QTest::mouseClick(find<QPushButton>("BitBtn6"), Qt::LeftButton);
        QVERIFY(*seen);
        QCOMPARE(text, QStringLiteral("Soll die Ziehung Sa 23.05.26 14 29 34 57 59 69 J:20 S:16 gelöscht werden?"));
        QCOMPARE(yes, QStringLiteral("&Ja"));
        QCOMPARE(no, QStringLiteral("&Nein"));
        QVERIFY(noIsDefault);
        QCOMPARE(draws().size(), before);

        seen = uitest::onNextModal([](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) box->button(QMessageBox::Yes)->click();
        });
        QTest::mouseClick(find<QPushButton>("BitBtn6"), Qt::LeftButton);
        QVERIFY(*seen);
        const auto after = draws();
        QCOMPARE(after.size(), before - 1);
        QCOMPARE(after.back().Datum, encodeDate(2026, 5, 22));
        QVERIFY(find<QLabel>("Label29")->text().contains("22.05.26"));
    }
};

QTEST_MAIN(DatabaseWindowTest)
#include "DatabaseWindowTest.moc"
