// Ctrl+Z in the running window: the calculation, the back-test of the
// settings and the draw-repetition count replace the rows; the rows typed
// before come back, with their locks, and the status line says how.

#include <QAction>
#include <QDesktopServices>
#include <QUrl>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "app/ui/MainWindow.h"
#include "tips/Sheet.h"
#include "ui/UiSupport.h"

using namespace quintaro;

// Takes the documents the analyses open, so that no viewer starts.
class OpenedDocuments : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

class SheetUndoWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    std::unique_ptr<MainWindow> m_w;
    OpenedDocuments m_opened;

    template <class T>
    T* find(const QString& name) { return m_w->findChild<T*>(name); }
    MainForm& ctl() { return m_w->controller(); }

    QStringList row(int r) {
        QStringList t;
        for (int k = 1; k <= 6; ++k) t << find<QLineEdit>(QString::fromStdString(sheetFieldName(r, k)))->text();
        return t;
    }
    // Types a row into the fields and leaves the last one, as a user does.
    void typeRow(int r, const QStringList& numbers) {
        for (int k = 1; k <= 6; ++k) {
            auto* e = find<QLineEdit>(QString::fromStdString(sheetFieldName(r, k)));
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, numbers[k - 1]);
        }
        find<QLineEdit>(QString::fromStdString(sheetFieldName(r, 1)))->setFocus();
    }
    // The rows the user had; row 2 locked.
    void typeSheet() {
        typeRow(1, {"3", "14", "15", "26", "53", "58"});
        typeRow(2, {"9", "19", "29", "39", "49", "59"});
        QTest::mouseClick(find<QLabel>("Label30"), Qt::LeftButton);
        QVERIFY(ctl().form1["Label30"].fontColour == Colour::Red);
        find<QSpinBox>("UpDown7")->setValue(1);   // a small budget keeps the runs short
    }
    void expectTypedSheetBack() {
        QCOMPARE(row(1), (QStringList{"3", "14", "15", "26", "53", "58"}));
        QCOMPARE(row(2), (QStringList{"9", "19", "29", "39", "49", "59"}));
        QCOMPARE(row(3), (QStringList{"", "", "", "", "", ""}));
        QVERIFY(ctl().form1["Label30"].fontColour == Colour::Red);
        QCOMPARE(find<QLabel>("StatusBar1Panel1")->toolTip(), QString::fromStdString(ctl().Memo2[111]));
        QVERIFY(!find<QAction>("Rueckgaengig1")->isEnabled());
    }
    void expectUndoAnnounced() {
        QVERIFY(find<QAction>("Rueckgaengig1")->isEnabled());
        QVERIFY(find<QLabel>("StatusBar1Panel1")->toolTip().endsWith(QString::fromStdString(ctl().Memo2[110])));
    }
    // Ctrl+Z with the focus in a sheet field that has nothing of its own to undo.
    void pressCtrlZ() {
        // Back in the main window after the command's dialogs.
        m_w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_w.get(), 20000));
        auto* field = find<QLineEdit>("Edit13");
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        m_w->syncAll();
    }

private slots:
    void initTestCase() { QDesktopServices::setUrlHandler("file", &m_opened, "open"); }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler("file"); }
    void init() {
        QVERIFY(uitest::startWindowIn(m_home, m_w));
        ctl().random.setSeed(4711);
        QVERIFY(!find<QAction>("Rueckgaengig1")->isEnabled());
    }
    void cleanup() { uitest::stopWindow(m_home, m_w); }

    void calculationIsUndoneByCtrlZ() {
        typeSheet();
        QTest::mouseClick(find<QPushButton>("BitBtn4"), Qt::LeftButton);
        QVERIFY(row(1) != (QStringList{"3", "14", "15", "26", "53", "58"}));
        QCOMPARE(row(2), (QStringList{"9", "19", "29", "39", "49", "59"}));   // locked
        expectUndoAnnounced();
        // The short-cut reaches the menu only in the active window.
        pressCtrlZ();
        expectTypedSheetBack();
    }

    void backTestIsUndoneFromTheMenu() {
        typeSheet();
        // The back-test starts at the draw before the newest: two steps.
        QTest::mouseClick(find<QWidget>("SpeedButton6"), Qt::LeftButton);
        auto seed = uitest::onNextModal([](QWidget* w) {
            if (auto* d = qobject_cast<QInputDialog*>(w)) d->accept();
        });
        QTest::mouseClick(find<QPushButton>("BitBtn9"), Qt::LeftButton);
        QVERIFY(*seed);
        QVERIFY(m_opened.urls.last().toLocalFile().endsWith("Test.txt"));
        QVERIFY(row(1) != (QStringList{"3", "14", "15", "26", "53", "58"}));
        expectUndoAnnounced();
        find<QAction>("Rueckgaengig1")->trigger();
        expectTypedSheetBack();
    }

    void repetitionCountIsUndoneByCtrlZ() {
        typeSheet();
        auto threshold = uitest::onNextModal([](QWidget* w) {
            if (auto* d = qobject_cast<QInputDialog*>(w)) {
                d->setTextValue("7");   // no question on the way
                d->accept();
            }
        });
        QTest::mouseClick(find<QPushButton>("BitBtn19"), Qt::LeftButton);
        QVERIFY(*threshold);
        QVERIFY(m_opened.urls.last().toLocalFile().endsWith("Test.rtf"));
        // Row 1 holds the numbers of the newest draw now.
        QCOMPARE(row(1), (QStringList{"14", "29", "34", "57", "59", "69"}));
        expectUndoAnnounced();
        pressCtrlZ();
        expectTypedSheetBack();
    }
};

QTEST_MAIN(SheetUndoWindowTest)
#include "SheetUndoWindowTest.moc"
