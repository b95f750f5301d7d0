// Program entry: creates the windows and runs the message loop.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QLocale>

#include <string_view>

#include "app/ui/MainWindow.h"
#include "app/ui/PrintMode.h"
#include "app/ui/Setup.h"

namespace {

// The icon of the desktop entry; a portable folder or a prefix the icon theme
// does not search falls back to the rendered picture beside the data.
QIcon programIcon(const QString& dataFolder) {
    const QString id = QStringLiteral("de.kelvaro_software.Quintaro");
    QIcon icon = QIcon::fromTheme(id);
    if (!icon.isNull()) return icon;
    const QString png = QStringLiteral("icons/hicolor/256x256/apps/") + id + QStringLiteral(".png");
    for (const QString& f : {dataFolder + png, dataFolder + QStringLiteral("../") + png})
        if (QFile::exists(f)) return QIcon(f);
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    // The print mode needs no screen: without one it draws offscreen.
    if (argc > 1 && std::string_view(argv[1]) == "--print-pdf" && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Kelvaros Numerant SuperEnalotto"));
    app.setDesktopFileName(QStringLiteral("de.kelvaro_software.Quintaro"));
    if (const int rc = quintaro::runPrintPdfMode(app.arguments()); rc >= 0) return rc;
    quintaro::StartOptions options = quintaro::startOptionsFromEnvironment(app.arguments());
    app.setWindowIcon(programIcon(QString::fromStdString(options.dataFolder)));
    quintaro::MainWindow window(options);
    quintaro::installPlatformSeams(window.controller());
    window.show();
    return app.exec();
}
