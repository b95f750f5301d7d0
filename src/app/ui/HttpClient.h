#pragma once
// HTTP GET for the program's requests (draw update, shop baskets, script
// updates) with QNetworkAccessManager: an explicit proxy or none, redirects not
// followed, time-outs, the program's headers.
//
// While a request is under way the window keeps painting, but no command can
// start: an application-wide event filter drops mouse, keyboard, shortcut,
// wheel, touch, drag and close events, except the mouse events of widgets
// named like the stop button ("SpeedButton8"), whose click ends the update
// before its next request.

#include <QNetworkReply>
#include <QString>

#include "app/Host.h"

namespace quintaro {

struct HttpClientOptions {
    int transferTimeoutMs = 15000;   // no byte moving for this long: time-out (connect included)
    int totalTimeoutMs = 60000;      // the whole exchange
    qint64 maxBodyBytes = 32ll << 20;   // a larger answer fails instead of filling the memory
};

HttpResponse qtHttpGet(const HttpRequest& request, const HttpClientOptions& options = {});

// The kind of a failed transfer; atProxy tells whether the proxy failed.
HttpFailure transferFailureKind(QNetworkReply::NetworkError e, bool& atProxy);

// The object name of the widgets that stay clickable during a request.
void setHttpPassThroughName(const QString& objectName);

}  // namespace quintaro
