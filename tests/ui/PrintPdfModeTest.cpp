// "quintaro --print-pdf FILE.klt OUT.pdf": the real program prints the slip
// of a tip file into a PDF with the stored print settings, without a window,
// and fails with a message when it cannot.

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class PrintPdfModeTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // Runs the program on a program folder of its own (the shipped language
    // files and history), offscreen.
    int run(const QStringList& args, QString* err = nullptr) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QUINTARO_HOME", dir.path());
        env.insert("QUINTARO_REGISTRY", dir.filePath("settings.reg"));
        env.remove("QUINTARO_SERVER");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QUINTARO_PROGRAM), args);
        if (!p.waitForFinished(60000)) {
            p.kill();
            return -1;
        }
        if (err) *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    static QByteArray slurp(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        QVERIFY(QProcess::execute("cp", {"-r", QUINTARO_BUILD_DIR "/land", dir.path()}) == 0);
    }

    void printsTheSlipOfATipFile() {
        QFile klt(dir.filePath("tip.klt"));
        QVERIFY(klt.open(QIODevice::WriteOnly));
        klt.write("1,7,49,12,13,14\r\n2,3,4,5,6,8\r\n");
        klt.close();
        // "18x10,6": a landscape page of 180 x 106 mm.
        QFile reg(dir.filePath("settings.reg"));
        QVERIFY(reg.open(QIODevice::WriteOnly));
        reg.write("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\SOFTWARE\\Kelvaro\\Quintaro]\r\n"
                  "\"DruckPapier\"=dword:00000003\r\n");
        reg.close();
        const QString pdf = dir.filePath("slip.pdf");
        QString err;
        QCOMPARE(run({"--print-pdf", klt.fileName(), pdf}, &err), 0);
        const QByteArray bytes = slurp(pdf);
        QVERIFY2(bytes.startsWith("%PDF"), qPrintable(err));
        const auto box = QRegularExpression(R"(/MediaBox\s*\[\s*([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+))")
                             .match(QString::fromLatin1(bytes));
        QVERIFY(box.hasMatch());
        const double w = box.captured(3).toDouble() - box.captured(1).toDouble();
        const double h = box.captured(4).toDouble() - box.captured(2).toDouble();
        QCOMPARE(qRound(w / 72 * 25.4), 180);
        QCOMPARE(qRound(h / 72 * 25.4), 106);
        // The print changes no setting, so the store stays as it was.
        QVERIFY(!slurp(dir.filePath("settings.reg")).contains("TippTop"));
    }

    void failsWithoutATipFileOrPlace() {
        QString err;
        QCOMPARE(run({"--print-pdf", dir.filePath("missing.klt"), dir.filePath("x.pdf")}, &err), 1);
        QVERIFY2(err.contains("missing.klt"), qPrintable(err));
        QVERIFY(!QFile::exists(dir.filePath("x.pdf")));
        QFile klt(dir.filePath("ok.klt"));
        QVERIFY(klt.open(QIODevice::WriteOnly));
        klt.write("1,2,3,4,5,6\r\n");
        klt.close();
        QCOMPARE(run({"--print-pdf", klt.fileName(), dir.filePath("no/such/folder/x.pdf")}, &err), 1);
        QCOMPARE(run({"--print-pdf", klt.fileName()}, &err), 2);
    }
};

QTEST_GUILESS_MAIN(PrintPdfModeTest)
#include "PrintPdfModeTest.moc"
