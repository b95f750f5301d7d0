#include "app/ui/HttpClient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace quintaro {

HttpResponse qtHttpGet(const HttpRequest& r) {
    HttpResponse out;
    QNetworkAccessManager nam;
    if (r.proxyHost.empty())
        nam.setProxy(QNetworkProxy::NoProxy);
    else
        nam.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QString::fromStdString(r.proxyHost),
                                   static_cast<quint16>(r.proxyPort)));
    QNetworkRequest req(QUrl(QString::fromStdString(r.url)));
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    req.setTransferTimeout(15000);
    if (!r.userAgent.empty()) req.setHeader(QNetworkRequest::UserAgentHeader, QString::fromStdString(r.userAgent));
    for (const auto& [k, v] : r.headers) req.setRawHeader(QByteArray::fromStdString(k), QByteArray::fromStdString(v));
    QNetworkReply* reply = nam.get(req);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        out.ok = true;
        out.status = status.toInt();
        out.statusText = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString();
        out.body = reply->readAll().toStdString();
        out.lastModified = reply->rawHeader("Last-Modified").toStdString();
    } else {
        out.ok = false;
        out.error = reply->errorString().toStdString();
    }
    reply->deleteLater();
    return out;
}

}  // namespace quintaro
