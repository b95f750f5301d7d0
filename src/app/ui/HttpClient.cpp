#include "app/ui/HttpClient.h"

#include <QCoreApplication>
#include <algorithm>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace quintaro {

namespace {

QString& passThroughName() {
    static QString name = QStringLiteral("SpeedButton8");
    return name;
}

// Keeps user input away from the windows while a request runs.
class InputGuard : public QObject {
public:
    InputGuard() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputGuard() override {
        if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            // Window-level events are passed on: the widget they reach is
            // judged when it gets them.
            if (!receiver->isWidgetType()) return false;
            return !isPassThrough(static_cast<QWidget*>(receiver));
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return receiver->isWidgetType();
        case QEvent::Shortcut:
            // Menu short-cuts reach actions, not widgets.
            return true;
        case QEvent::Close:
            if (receiver->isWidgetType() && static_cast<QWidget*>(receiver)->isWindow()) {
                e->ignore();   // an ignored close event keeps the window open
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    static bool isPassThrough(QWidget* w) {
        for (; w; w = w->parentWidget())
            if (w->objectName() == passThroughName()) return true;
        return false;
    }
};

// Failures of the transfer itself; the other errors Qt reports go with an HTTP
// status that the caller gets as it is.
bool isTransferFailure(QNetworkReply::NetworkError e) {
    const int v = static_cast<int>(e);
    if (e == QNetworkReply::NoError) return false;
    if (v >= 1 && v <= 99) return true;   // connection, time-out, TLS
    if (v >= 101 && v <= 199) return e != QNetworkReply::ProxyAuthenticationRequiredError;
    return e == QNetworkReply::ProtocolUnknownError || e == QNetworkReply::ProtocolFailure;
}

QNetworkAccessManager& manager() {
    // One manager for the program, so cookies and connections are kept.
    static QPointer<QNetworkAccessManager> nam;
    if (!nam) nam = new QNetworkAccessManager(QCoreApplication::instance());
    return *nam;
}

}  // namespace

void setHttpPassThroughName(const QString& objectName) { passThroughName() = objectName; }

HttpFailure transferFailureKind(QNetworkReply::NetworkError e, bool& atProxy) {
    atProxy = false;
    switch (e) {
    case QNetworkReply::HostNotFoundError: return HttpFailure::HostNotFound;
    case QNetworkReply::ConnectionRefusedError: return HttpFailure::Refused;
    case QNetworkReply::RemoteHostClosedError: return HttpFailure::Closed;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: return HttpFailure::TimedOut;
    case QNetworkReply::ProxyNotFoundError: atProxy = true; return HttpFailure::HostNotFound;
    case QNetworkReply::ProxyConnectionRefusedError: atProxy = true; return HttpFailure::Refused;
    case QNetworkReply::ProxyConnectionClosedError: atProxy = true; return HttpFailure::Closed;
    case QNetworkReply::ProxyTimeoutError: atProxy = true; return HttpFailure::TimedOut;
    default: return HttpFailure::Other;
    }
}

HttpResponse qtHttpGet(const HttpRequest& r, const HttpClientOptions& options) {
    HttpResponse out;
    const QUrl url(QString::fromStdString(r.url));
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        out.error = "Invalid address: " + r.url;
        out.failure = HttpFailure::InvalidAddress;
        return out;
    }
    QNetworkAccessManager& nam = manager();
    if (r.proxyHost.empty()) {
        nam.setProxy(QNetworkProxy::NoProxy);
    } else {
        if (r.proxyPort < 1 || r.proxyPort > 65535) {
            out.error = "Invalid proxy port " + std::to_string(r.proxyPort);
            out.failure = HttpFailure::InvalidAddress;
            out.atProxy = true;
            return out;
        }
        nam.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QString::fromStdString(r.proxyHost),
                                   static_cast<quint16>(r.proxyPort)));
    }

    QNetworkRequest req(url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    req.setTransferTimeout(options.transferTimeoutMs);
    if (!r.userAgent.empty()) req.setHeader(QNetworkRequest::UserAgentHeader, QString::fromStdString(r.userAgent));
    for (const auto& [k, v] : r.headers)
        req.setRawHeader(QByteArray::fromStdString(k), QByteArray::fromStdString(v));

    const qint64 maxBody = r.maxBodyBytes > 0 ? std::min<qint64>(options.maxBodyBytes, static_cast<qint64>(r.maxBodyBytes))
                                              : options.maxBodyBytes;
    InputGuard guard;
    QNetworkReply* reply = nam.get(req);
    bool tooLarge = false, overTime = false;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 received, qint64) {
        if (received > maxBody && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    });
    QTimer total;
    total.setSingleShot(true);
    QObject::connect(&total, &QTimer::timeout, reply, [&] {
        overTime = true;
        reply->abort();
    });
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        total.start(options.totalTimeoutMs);
        loop.exec();
        total.stop();
    }

    const QNetworkReply::NetworkError err = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (tooLarge) {
        out.error = "The answer is larger than " + std::to_string(maxBody) + " bytes.";
        out.failure = HttpFailure::TooLarge;
    } else if (overTime || err == QNetworkReply::OperationCanceledError || err == QNetworkReply::TimeoutError) {
        out.error = "Read timed out.";
        out.failure = HttpFailure::TimedOut;
    } else if (isTransferFailure(err) || !status.isValid()) {
        out.error = reply->errorString().toStdString();
        if (out.error.empty()) out.error = "Connection failed.";
        out.failure = transferFailureKind(err, out.atProxy);
        // Through an HTTP proxy the program connects to the proxy only: a
        // refused or unknown peer is the proxy (the server's own failures
        // come back from the proxy as a status).
        if (!r.proxyHost.empty() &&
            (out.failure == HttpFailure::Refused || out.failure == HttpFailure::HostNotFound))
            out.atProxy = true;
        if (out.failure == HttpFailure::Other && !status.isValid() && err == QNetworkReply::NoError)
            out.failure = HttpFailure::Closed;   // no status line came
    } else {
        out.ok = true;
        out.status = status.toInt();
        out.statusText = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString();
        out.body = reply->readAll().toStdString();
        out.lastModified = reply->rawHeader("Last-Modified").toStdString();
    }
    reply->deleteLater();
    return out;
}

}  // namespace quintaro
