// Program entry: creates the windows and runs the message loop.

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLocale>

#include "app/ui/MainWindow.h"
#include "app/ui/Setup.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Kelvaros Numerant SuperEnalotto"));
    quintaro::StartOptions options = quintaro::startOptionsFromEnvironment(app.arguments());
    quintaro::MainWindow window(options);
    quintaro::installPlatformSeams(window.controller());
    window.show();
    return app.exec();
}
