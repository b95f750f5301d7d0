// One language at a time, and commands that say what they did: Qt's own
// buttons, weekday names and the menu follow the program's language, a switch
// leaves no text of the previous one, a banner opens its page once.

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include "app/LanguageLoader.h"
#include "app/ui/MainWindow.h"
#include "ui/UiSupport.h"

using namespace quintaro;

// Takes the addresses the program opens.
class OpenedAddresses : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

class DesktopWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    std::unique_ptr<MainWindow> m_w;
    OpenedAddresses m_opened;

    template <class T>
    T* find(const QString& name) { return m_w->findChild<T*>(name); }
    MainForm& ctl() { return m_w->controller(); }
    void choose(const char* menuItem) { find<QAction>(menuItem)->trigger(); }
    // The texts of the Yes and No buttons of the question before clearing the sheet.
    QStringList questionButtons() {
        QStringList texts;
        auto seen = uitest::onNextModal([&](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                texts << box->button(QMessageBox::Yes)->text() << box->button(QMessageBox::No)->text();
                box->button(QMessageBox::No)->click();
            }
        });
        QTest::mouseClick(find<QWidget>("SpeedButton11"), Qt::LeftButton);
        if (!*seen) texts << "no question";
        return texts;
    }

private slots:
    void initTestCase() { QDesktopServices::setUrlHandler("https", &m_opened, "open"); }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler("https"); }
    void init() {
        QVERIFY(uitest::startWindowIn(m_home, m_w));
        m_opened.urls.clear();
    }
    void cleanup() { uitest::stopWindow(m_home, m_w); }

    void qtButtonsSpeakTheProgramsLanguage() {
        QCOMPARE(questionButtons(), (QStringList{"&Ja", "&Nein"}));
        choose("Franzsisch1");
        QCOMPARE(questionButtons(), (QStringList{"&Oui", "&Non"}));
        choose("Englisch1");
        QCOMPARE(questionButtons(), (QStringList{"&Yes", "&No"}));
        choose("Deutsch1");
        QCOMPARE(questionButtons(), (QStringList{"&Ja", "&Nein"}));
    }

    void theLuckyNumberBoxShowsItsWholeTitleInEveryLanguage() {
        // The title names the range, "… (1-99999999)?": the box is wide
        // enough for all of it beside the title bar's buttons.
        for (const char* language : {"Deutsch1", "Englisch1", "Franzsisch1", "Spanisch1", "Trkisch1", "Russisch1",
                                     "Italienisch1", "Niederlndisch1", "Polnisch1", "SCHECHISCH1"}) {
            choose(language);
            QString title;
            int width = 0, needed = 0;
            auto seen = uitest::onNextModal([&](QWidget* w) {
                if (auto* box = qobject_cast<QInputDialog*>(w)) {
                    title = box->windowTitle();
                    width = box->width();
                    needed = QFontMetrics(QApplication::font()).horizontalAdvance(title) + 100;
                    box->reject();
                }
            });
            QTest::mouseClick(find<QWidget>("SpeedButton13"), Qt::LeftButton);
            QTRY_VERIFY(*seen);
            QCOMPARE(title, QString::fromStdString(ctl().Memo2[30] + " (1-99999999)?"));
            QVERIFY2(width >= needed, qPrintable(QString("%1: %2 < %3").arg(language).arg(width).arg(needed)));
        }
    }

    void switchingLeavesNoTextOfThePreviousLanguage() {
        auto* line = find<QLabel>("Label35");
        QVERIFY(line->text().startsWith("Sa 23.05.26"));
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(find<QToolButton>("SpeedButton7"), &enter);
        m_w->syncAll();
        QVERIFY(!find<QLabel>("StatusBar1Panel1")->text().isEmpty());

        choose("Englisch1");
        QVERIFY2(line->text().startsWith("Sat 23.05.26"), qPrintable(line->text()));
        QCOMPARE(find<QLabel>("Label29")->text(), line->text());
        QCOMPARE(find<QLabel>("Label13")->text(), QStringLiteral("QS: 262"));
        QCOMPARE(find<QLabel>("StatusBar1Panel0")->text(), QString());
        QCOMPARE(find<QLabel>("StatusBar1Panel1")->text(), QString());

        choose("Russisch1");
        QVERIFY2(line->text().startsWith(QString::fromUtf8("Сб 23.05.26")), qPrintable(line->text()));
        QCOMPARE(find<QLabel>("Label13")->text(), QStringLiteral("QS: 262"));
    }

    void languageMenuShowsEachLanguageUnderItsOwnName() {
        const QStringList own{"Deutsch", "English", QString::fromUtf8("Français"), QString::fromUtf8("Español"),
                              QString::fromUtf8("Türkçe"), QString::fromUtf8("Русский"), "Italiano",
                              "Nederlands", "Polski", QString::fromUtf8("Čeština")};
        for (const char* shown : {"Deutsch1", "Russisch1", "SCHECHISCH1", "Englisch1"}) {
            choose(shown);
            QStringList names;
            for (const Language& l : kLanguages) names << find<QAction>(l.menuItem)->text();
            QCOMPARE(names, own);
        }
    }

    void aBannerClickOpensThePageOnce() {
        QTest::mouseClick(find<QLabel>("Label43"), Qt::LeftButton);
        QCOMPARE(m_opened.urls.size(), 1);
        QTest::mouseClick(find<QWidget>("Panel5"), Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(m_opened.urls.size(), 2);
    }
};

QTEST_MAIN(DesktopWindowTest)
#include "DesktopWindowTest.moc"
