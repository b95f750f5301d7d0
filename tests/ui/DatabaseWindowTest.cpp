// The "Datenbank" tab as a user works with it: the update from the stand-in
// draw server on 127.0.0.1, entering a draw in the dialog, deleting one.

#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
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

    void deletingRemovesTheShownDraw() {
        const std::size_t before = draws().size();
        QTest::mouseClick(find<QPushButton>("BitBtn6"), Qt::LeftButton);
        const auto after = draws();
        QCOMPARE(after.size(), before - 1);
        QCOMPARE(after.back().Datum, encodeDate(2026, 5, 22));
        QVERIFY(find<QLabel>("Label29")->text().contains("22.05.26"));
    }
};

QTEST_MAIN(DatabaseWindowTest)
#include "DatabaseWindowTest.moc"
