#include "app/ui/Setup.h"

#include <QCoreApplication>
#include <QDir>

#include "app/LanguageLoader.h"
#include "app/ProgramFolders.h"
#include "app/Settings.h"
#include "draws/Dates.h"
#include "app/ui/SecretStore.h"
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
    o.firstStartLanguage = languageOfEnvironment();

    return o;
}

void installPlatformSeams(MainForm& form) {
    installSettingsStore(form, defaultRegistryPath());
    installSlipPrinter(form);
    installSecretStore(form);
}

}  // namespace quintaro
