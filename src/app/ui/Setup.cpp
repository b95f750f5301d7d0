#include "app/ui/Setup.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

#include "app/Settings.h"
#include "draws/Dates.h"
#include "app/ui/SecretStore.h"
#include "output/ui/SlipPrinter.h"

namespace quintaro {

StartOptions startOptionsFromEnvironment(const QStringList& arguments) {
    StartOptions o;
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QByteArray home = qgetenv("QUINTARO_HOME");
    o.home = (home.isEmpty() ? exeDir : QString::fromLocal8Bit(home)).toStdString();
    if (o.home.empty() || o.home.back() != '/') o.home += '/';
    o.starterDrawFile = (exeDir + "/starter/quintaro.dat").toStdString();
    for (int i = 1; i < arguments.size(); ++i) o.args.push_back(arguments[i].toStdString());
    if (qEnvironmentVariableIsSet("QUINTARO_NO_UPDATE")) o.runUpdate = false;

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
    installSecretStore(form);
}

}  // namespace quintaro
