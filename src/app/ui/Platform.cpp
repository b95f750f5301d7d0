#include "app/ui/Platform.h"

#include <QFileInfo>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

#include "app/ui/HttpClient.h"

namespace quintaro {

void platformPlaySound(QObject* owner, const std::string& path) {
    const QString file = QString::fromStdString(path);
    if (!QFileInfo::exists(file)) return;
    // One effect for the program: a sound started later interrupts an earlier one.
    static QPointer<QSoundEffect> effect;
    if (!effect) effect = new QSoundEffect(owner);
    effect->stop();
    effect->setSource(QUrl::fromLocalFile(file));
    effect->play();
}

HttpResponse platformHttpGet(const HttpRequest& request) { return qtHttpGet(request); }

}  // namespace quintaro
