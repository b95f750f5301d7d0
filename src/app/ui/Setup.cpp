#include "app/ui/Setup.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

#include "app/ProgramFolders.h"
#include "app/Settings.h"
#include "draws/Dates.h"
#include "output/ui/SlipPrinter.h"

namespace quintaro {

StartOptions startOptionsFromEnvironment(const QStringList& arguments) {
    StartOptions o;
    const ProgramFolders folders = resolveProgramFolders(
        currentFolderEnvironment(QCoreApplication::applicationDirPath().toStdString()));
    o.home = folders.home;
    o.dataFolder = folders.data;
    o.starterDrawFile = starterDrawFile(folders);
    o.homeError = prepareHome(folders);
    for (int i = 1; i < arguments.size(); ++i) o.args.push_back(arguments[i].toStdString());
    if (qEnvironmentVariableIsSet("QUINTARO_NO_UPDATE")) o.runUpdate = false;
    if (qEnvironmentVariableIsSet("QUINTARO_QUIT_AFTER_START")) o.quitAfterStart = true;

    // Weekday names of the system locale, Sunday first.
    const QLocale locale = QLocale::system();
    DayNames& names = dayNames();
    for (int d = 0; d < 7; ++d) {
        const int qtDay = d == 0 ? 7 : d;   // Qt counts Monday = 1 ... Sunday = 7
        names.shortNames[d] = locale.dayName(qtDay, QLocale::ShortFormat).toStdString();
        names.longNames[d] = locale.dayName(qtDay, QLocale::LongFormat).toStdString();
    }
    return o;
}

void installPlatformSeams(MainForm& form) {
    installSettingsStore(form, defaultRegistryPath());
    installSlipPrinter(form);
}

}  // namespace quintaro
