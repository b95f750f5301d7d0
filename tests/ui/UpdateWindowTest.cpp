// A failed draw update as the user meets it, against 127.0.0.1: what failed
// and where, in the program's language; no box at an offline start-up; a
// status line that never stays on "Loading".

#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "app/ui/MainWindow.h"
#include "app/ui/Setup.h"
#include "support/LoopbackHttp.h"
#include "ui/UiSupport.h"

using namespace quintaro;

class UpdateWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    std::unique_ptr<MainWindow> m_w;
    int m_closedPort = 0;

    MainForm& ctl() { return m_w->controller(); }
    // The whole text of the status line's first panel (what does not fit is elided on
    // screen and stands whole in its tool tip).
    QString panel0() { return m_w->findChild<QLabel*>("StatusBar1Panel0")->toolTip(); }
    // The window for a look, when QUINTARO_SHOTS names a folder.
    void shoot(const QString& name) {
        const QByteArray dir = qgetenv("QUINTARO_SHOTS");
        if (!dir.isEmpty()) QVERIFY(m_w->grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png"));
    }
    QString closedServer() { return QStringLiteral("127.0.0.1:%1").arg(m_closedPort); }

    // Runs the update from the menu and returns the text of the box it shows
    // (empty when none), checking that the box shows it as plain text.
    QString updateFromMenu() {
        // The text lives as long as the watcher: a watcher that never saw a
        // box must not write into a finished call's stack.
        auto text = std::make_shared<QString>();
        auto seen = uitest::onNextModal([text](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            QCOMPARE(box->textFormat(), Qt::PlainText);
            *text = box->text();
        });
        m_w->findChild<QAction*>("Aktualisieren1")->trigger();
        return *seen ? *text : QString();
    }

private slots:
    void init() {
        ::close(test::listenLoopback(m_closedPort));   // nothing listens there
        qputenv("QUINTARO_SERVER", QStringLiteral("http://%1").arg(closedServer()).toUtf8());
    }
    void cleanup() {
        qunsetenv("QUINTARO_SERVER");
        uitest::stopWindow(m_home, m_w);
    }

    void offlineStartUpShowsNoBoxTheMenuCommandDoes() {
        QVERIFY(m_home.isValid() && uitest::fillHome(m_home.path()));
        StartOptions o;
        o.home = m_home.path().toStdString() + "/";
        o.runUpdate = true;
        m_w = std::make_unique<MainWindow>(o);
        installPlatformSeams(ctl());
        m_w->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
        auto boxAtStart = uitest::onNextModal([](QWidget*) {}, 300);
        m_w->startUp();
        // Let the start-up watcher run out, so it cannot take the menu's box.
        QTest::qWait(1500);
        QVERIFY(!*boxAtStart);
        const QString expected = "Der Server " + closedServer() + " ist nicht erreichbar (Verbindung abgelehnt).";
        QVERIFY2(panel0().startsWith(expected), qPrintable(panel0()));
        QVERIFY(m_w->findChild<QPushButton*>("BitBtn1")->isEnabled());

        const QString box = updateFromMenu();
        QVERIFY2(box.startsWith(expected), qPrintable(box));
        QVERIFY(box.contains("Die Ziehung vom 24.05.2026 wurde nicht geladen."));
        QVERIFY2(panel0().startsWith(expected), qPrintable(panel0()));
        QVERIFY(panel0() != "Loading");
    }

    void failuresInTheProgramsLanguage() {
        QVERIFY(uitest::startWindowIn(m_home, m_w));
        m_w->findChild<QAction*>("Englisch1")->trigger();
        const QString box = updateFromMenu();
        QVERIFY2(box.startsWith("The server " + closedServer() + " cannot be reached (connection refused)."),
                 qPrintable(box));
        QVERIFY(panel0().contains("not read: 24.05.2026 (connection refused)"));
        shoot("update-failed-en");

        ctl().ProxyHostEdit.text = "127.0.0.1";
        ctl().ProxyPortEdit.text = "abc";
        QCOMPARE(updateFromMenu(), QString("Proxy port: 'abc' is not a number"));
        m_w->findChild<QAction*>("Deutsch1")->trigger();
        QCOMPARE(updateFromMenu(), QString("Proxy-Port: 'abc' ist keine Zahl"));
        QCOMPARE(panel0(), QString("Proxy-Port: 'abc' ist keine Zahl"));
        ctl().ProxyHostEdit.text.clear();
        ctl().ProxyPortEdit.text = "80";
        updateFromMenu();
        QVERIFY2(panel0().contains("nicht gelesen: 24.05.2026 (Verbindung abgelehnt)"), qPrintable(panel0()));
        shoot("update-failed-de");
    }
};

QTEST_MAIN(UpdateWindowTest)
#include "UpdateWindowTest.moc"
