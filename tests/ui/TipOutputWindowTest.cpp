// Rows of "0" (a calculation that could not fill them) are no tips: the
// window's "Tipp.txt" and the basket addresses leave them out, and the tip
// text speaks the program's language.

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include "app/AtomicFile.h"
#include "app/TextCodec.h"
#include "app/ui/MainWindow.h"
#include "support/LoopbackHttp.h"
#include "tips/Sheet.h"
#include "ui/UiSupport.h"

using namespace quintaro;

// Takes the documents and addresses the program opens.
class OpenedDocuments : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

class TipOutputWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    std::unique_ptr<MainWindow> m_w;
    OpenedDocuments m_opened;

    template <class T>
    T* find(const QString& name) { return m_w->findChild<T*>(name); }
    MainForm& ctl() { return m_w->controller(); }

    // Row 1 and row 4 are tips; rows 2 and 3 hold the zeros of an unfilled
    // calculation row and a partly filled row.
    void fillSheet() {
        const char* rows[4][6] = {{"4", "8", "15", "16", "23", "42"},
                                  {"0", "0", "0", "0", "0", "0"},
                                  {"1", "2", "3", "", "", ""},
                                  {"7", "17", "27", "37", "47", "57"}};
        for (int r = 1; r <= 4; ++r) {
            SheetRow row = sheetRow(ctl().form1, r);
            for (int k = 0; k < 6; ++k) row.fields[k]->text = rows[r - 1][k];
        }
        m_w->syncAll();
        QCOMPARE(find<QLineEdit>("Edit7")->text(), QStringLiteral("0"));
    }
    QStringList tipText() {
        return QString::fromStdString(decodeText(readWholeFile(ctl().Home + "Tipp.txt"))).split("\r\n");
    }

private slots:
    void initTestCase() {
        for (const char* scheme : {"file", "http"}) QDesktopServices::setUrlHandler(scheme, &m_opened, "open");
    }
    void cleanupTestCase() {
        for (const char* scheme : {"file", "http"}) QDesktopServices::unsetUrlHandler(scheme);
    }
    void init() {
        QVERIFY(uitest::startWindowIn(m_home, m_w));
        m_opened.urls.clear();
    }
    void cleanup() { uitest::stopWindow(m_home, m_w); }

    void tipTextLeavesOutRowsThatAreNoTips() {
        fillSheet();
        QTest::mouseClick(find<QWidget>("BitBtn7"), Qt::LeftButton);
        // The newest draw is Saturday 23 May 2026: the tip is for Wednesday.
        QCOMPARE(tipText(), (QStringList{"Kelvaros Lotto-Tipp für Mittwoch 27.05.26", QString(46, '~'), "",
                                         " 1. Tipp:  4    8   15   16   23   42",
                                         " 4. Tipp:  7   17   27   37   47   57", ""}));
        QVERIFY(m_opened.urls.last().toLocalFile().endsWith("Tipp.txt"));

        // In English the weekday is English too, whatever the system's locale.
        find<QAction>("Englisch1")->trigger();
        QTest::mouseClick(find<QWidget>("BitBtn7"), Qt::LeftButton);
        const QStringList english = tipText();
        QVERIFY2(english[0].endsWith("Wednesday 27.05.26"), qPrintable(english[0]));
        QCOMPARE(english.size(), 6);
    }

    // The open and save dialogs speak the program's language, title and filter.
    void fileDialogsSpeakTheProgramsLanguage() {
        fillSheet();
        find<QAction>("Russisch1")->trigger();
        const QByteArray shots = qgetenv("QUINTARO_SHOTS");
        struct Seen {
            QString title;
            QStringList filters;
        };
        auto look = [&](const char* button, const QString& shot) {
            Seen seen;
            auto shown = uitest::onNextModal([&](QWidget* dlg) {
                auto* fd = qobject_cast<QFileDialog*>(dlg);
                QVERIFY(fd);
                seen = {fd->windowTitle(), fd->nameFilters()};
                if (!shots.isEmpty()) dlg->grab().save(QString::fromLocal8Bit(shots) + "/" + shot);
                fd->reject();
            });
            QTest::mouseClick(find<QWidget>(button), Qt::LeftButton);
            [&] { QVERIFY(*shown); }();
            return seen;
        };
        const Seen save = look("SpeedButton15", "save-dialog-ru.png");
        QCOMPARE(save.title, QString::fromUtf8("Сохранить ставку"));
        QCOMPARE(save.filters, QStringList{QString::fromUtf8("Файл ставок (*.klt)")});
        const Seen open = look("SpeedButton16", "open-dialog-ru.png");
        QCOMPARE(open.title, QString::fromUtf8("Загрузить ставку из файла"));
        QCOMPARE(open.filters, QStringList{QString::fromUtf8("Файл ставок (*.klt)")});
    }

    // Without a program for the text, the status line names the file, whole.
    void tipTextNoProgramOpensIsNamedInTheStatusLine() {
        fillSheet();
        QDesktopServices::unsetUrlHandler("file");
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", "/nonexistent");   // no xdg-open either
        QTest::mouseClick(find<QWidget>("BitBtn7"), Qt::LeftButton);
        qputenv("PATH", path);
        QDesktopServices::setUrlHandler("file", &m_opened, "open");
        QTest::qWait(50);   // the status bar takes the lines it needs
        auto* panel = find<StatusPanel>("StatusBar1Panel0");
        const QString file = QString::fromStdString(ctl().Home + "Tipp.txt");
        QCOMPARE(panel->fullText(), "Kein Programm zum Öffnen gefunden. Die Datei liegt hier: " + file);
        QCOMPARE(panel->text(), panel->fullText());   // shown whole, not cut
        const QRect shown = panel->contentsRect();
        QVERIFY(QFontMetrics(panel->font())
                    .boundingRect(QRect(0, 0, shown.width(), 1000), Qt::TextWordWrap, panel->text())
                    .height() <= shown.height());
    }

    void basketGetsTheTipsOnlyClosedUp() {
        fillSheet();
        test::CannedHttpServer canned("HTTP/1.0 200 OK\r\n\r\nhttp://127.0.0.1:1/basket?");
        qputenv("QUINTARO_SERVER", QByteArray::fromStdString(canned.base()));
        QTest::mouseClick(find<QWidget>("Warenkorb"), Qt::LeftButton);
        qunsetenv("QUINTARO_SERVER");
        // The service is asked for two rows, and the address carries the two tips.
        // (Qt's network layer may repeat a GET whose connection the canned
        // server closed; every request asks for the same two rows.)
        const auto heads = canned.heads();
        QVERIFY(!heads.empty());
        for (const std::string& head : heads)
            QVERIFY2(QString::fromStdString(head).contains("=2 HTTP"), head.c_str());
        QCOMPARE(m_opened.urls.size(), 1);
        const QString address = m_opened.urls[0].toString(QUrl::FullyDecoded);
        QVERIFY2(address.contains("kasten1=4,8,15,16,23,42&kasten2=7,17,27,37,47,57&kasten3=,,,,,"),
                 qPrintable(address));
        QVERIFY2(address.endsWith("&Tipps=2"), qPrintable(address));
        QVERIFY(!address.contains("0,0,0"));
    }
};

QTEST_MAIN(TipOutputWindowTest)
#include "TipOutputWindowTest.moc"
