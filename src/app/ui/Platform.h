#pragma once
// Platform services of the window layer: sound and HTTP.

#include <QObject>
#include <string>

#include "app/Host.h"

namespace quintaro {

// Plays a WAV file asynchronously; a missing file or audio device plays nothing.
void platformPlaySound(QObject* owner, const std::string& path);
HttpResponse platformHttpGet(const HttpRequest& request);

}  // namespace quintaro
