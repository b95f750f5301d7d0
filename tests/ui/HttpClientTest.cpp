// The Qt HTTP client against servers on 127.0.0.1.

#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include "app/WebServices.h"
#include "app/ui/HttpClient.h"
#include "support/LoopbackHttp.h"

using namespace quintaro;

namespace {

std::string answer(const std::string& statusLine, const std::string& body, const std::string& extra = {}) {
    return "HTTP/1.1 " + statusLine + "\r\n" + extra + "Content-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

HttpRequest get(const std::string& url) { return serviceRequest(url, "", "80"); }

}  // namespace

class HttpClientTest : public QObject {
    Q_OBJECT

private slots:
    void answerWithHeadersAndLastModified() {
        test::CannedHttpServer server(
            answer("200 OK", "4202,14,29,34,57,59,69,20,16;\r\n", "Last-Modified: Sat, 23 May 2026 20:00:00 GMT\r\n"));
        HttpResponse r = qtHttpGet(get(server.base() + "/lotto/quintaro.asp?Programm=Quintaro&Datum=20260523"));
        QVERIFY2(r.ok, r.error.c_str());
        QCOMPARE(r.status, 200);
        QCOMPARE(r.statusText, std::string("OK"));
        QCOMPARE(r.body, std::string("4202,14,29,34,57,59,69,20,16;\r\n"));
        QCOMPARE(r.lastModified, std::string("Sat, 23 May 2026 20:00:00 GMT"));
        const auto heads = server.heads();
        QCOMPARE(heads.size(), std::size_t(1));
        QVERIFY(heads[0].rfind("GET /lotto/quintaro.asp?Programm=Quintaro&Datum=20260523 HTTP/1.1\r\n", 0) == 0);
        QVERIFY(heads[0].find("\r\nAccept: text/html, */*\r\n") != std::string::npos);
        QVERIFY(heads[0].find("\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n") != std::string::npos);
    }

    void everyStatusReachesTheCaller_data() {
        QTest::addColumn<QString>("statusLine");
        QTest::addColumn<int>("status");
        QTest::newRow("500") << "500 Internal Server Error" << 500;
        QTest::newRow("404") << "404 Not Found" << 404;
        QTest::newRow("400") << "400 Bad Request" << 400;
        QTest::newRow("204") << "204 No Content" << 204;
        QTest::newRow("redirect not followed") << "302 Found" << 302;
    }
    void everyStatusReachesTheCaller() {
        QFETCH(QString, statusLine);
        QFETCH(int, status);
        test::CannedHttpServer server(
            answer(statusLine.toStdString(), status == 204 ? "" : "x", "Location: http://127.0.0.1:1/elsewhere\r\n"));
        HttpResponse r = qtHttpGet(get(server.base() + "/a"));
        QVERIFY2(r.ok, r.error.c_str());
        QCOMPARE(r.status, status);
        QCOMPARE(QString::number(status) + " " + QString::fromStdString(r.statusText), statusLine);
        QCOMPARE(server.heads().size(), std::size_t(1));
    }

    void transferFailures() {
        int closedPort = 0;
        ::close(test::listenLoopback(closedPort));
        HttpResponse refused = qtHttpGet(get("http://127.0.0.1:" + std::to_string(closedPort) + "/a"));
        QVERIFY(!refused.ok);
        QVERIFY(!refused.error.empty());
        QVERIFY(refused.failure == HttpFailure::Refused && !refused.atProxy);

        test::CannedHttpServer server(answer("200 OK", "x"));
        HttpRequest viaDeadProxy = serviceRequest(server.base() + "/a", "127.0.0.1", std::to_string(closedPort));
        HttpResponse proxyRefused = qtHttpGet(viaDeadProxy);
        QVERIFY(!proxyRefused.ok);
        QVERIFY(!proxyRefused.error.empty());
        QVERIFY(proxyRefused.failure == HttpFailure::Refused && proxyRefused.atProxy);
        QCOMPARE(transferFailureText(MessageTable{}, viaDeadProxy, proxyRefused),
                 "Der Server 127.0.0.1:" + std::to_string(closedPort) +
                     " (Proxy) ist nicht erreichbar (Verbindung abgelehnt).");
        QVERIFY(server.heads().empty());

        HttpResponse badPort = qtHttpGet(serviceRequest(server.base() + "/a", "127.0.0.1", "70000"));
        QVERIFY(!badPort.ok);
    }

    void silentServerTimesOut() {
        test::CannedHttpServer silent("", -1);
        QElapsedTimer clock;
        clock.start();
        HttpClientOptions o;
        o.transferTimeoutMs = 600;
        HttpResponse r = qtHttpGet(get(silent.base() + "/a"), o);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, std::string("Read timed out."));
        QVERIFY(r.failure == HttpFailure::TimedOut);
        QVERIFY(clock.elapsed() < 5000);

        // A server that keeps the exchange going past the total limit.
        test::CannedHttpServer slow(answer("200 OK", "x"), 3000);
        o.transferTimeoutMs = 15000;
        o.totalTimeoutMs = 500;
        clock.restart();
        QVERIFY(!qtHttpGet(get(slow.base() + "/a"), o).ok);
        QVERIFY(clock.elapsed() < 2500);
    }

    void throughAProxy() {
        test::CannedHttpServer server(answer("200 OK", "hello"));
        test::ForwardingProxy proxy;
        HttpResponse r = qtHttpGet(serviceRequest(server.base() + "/lotto/x?y=1", "127.0.0.1",
                                                  std::to_string(proxy.port())));
        QVERIFY2(r.ok, r.error.c_str());
        QCOMPARE(r.body, std::string("hello"));
        const auto heads = proxy.heads();
        QCOMPARE(heads.size(), std::size_t(1));
        QVERIFY2(heads[0].rfind("GET " + server.base() + "/lotto/x?y=1 HTTP/1.1", 0) == 0, heads[0].c_str());
    }

    void largeAnswers() {
        std::string garbage(6u << 20, '\0');
        for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 2654435761u) >> 13);
        test::CannedHttpServer server(answer("200 OK", garbage));
        HttpResponse r = qtHttpGet(get(server.base() + "/a"));
        QVERIFY2(r.ok, r.error.c_str());
        QCOMPARE(r.body.size(), garbage.size());
        QVERIFY(r.body == garbage);

        HttpClientOptions o;
        o.maxBodyBytes = 1 << 20;
        HttpResponse capped = qtHttpGet(get(server.base() + "/a"), o);
        QVERIFY(!capped.ok);
        QVERIFY(capped.failure == HttpFailure::TooLarge);
        QCOMPARE(transferCause(MessageTable{}, capped), std::string("Antwort größer als 1048576 Bytes"));
    }

    // The error codes that name a cause the user can act on; a host name that
    // does not resolve cannot be tried here (tests reach 127.0.0.1 only).
    void failureKinds() {
        struct Case {
            QNetworkReply::NetworkError e;
            HttpFailure kind;
            bool atProxy;
        } cases[] = {
            {QNetworkReply::HostNotFoundError, HttpFailure::HostNotFound, false},
            {QNetworkReply::ConnectionRefusedError, HttpFailure::Refused, false},
            {QNetworkReply::RemoteHostClosedError, HttpFailure::Closed, false},
            {QNetworkReply::TimeoutError, HttpFailure::TimedOut, false},
            {QNetworkReply::ProxyNotFoundError, HttpFailure::HostNotFound, true},
            {QNetworkReply::ProxyConnectionRefusedError, HttpFailure::Refused, true},
            {QNetworkReply::ProxyTimeoutError, HttpFailure::TimedOut, true},
            {QNetworkReply::SslHandshakeFailedError, HttpFailure::Other, false},
        };
        for (const auto& c : cases) {
            bool atProxy = !c.atProxy;
            QVERIFY(transferFailureKind(c.e, atProxy) == c.kind);
            QCOMPARE(atProxy, c.atProxy);
        }
        HttpRequest r = get("https://www.kelvaro-software.de/lotto/quintaro.asp?Datum=1");
        HttpResponse a;
        a.failure = HttpFailure::HostNotFound;
        QCOMPARE(transferFailureText(MessageTable{}, r, a),
                 std::string("Der Server www.kelvaro-software.de ist nicht erreichbar (Host nicht gefunden)."));
    }

    // During a request only the stop button takes clicks; the window keeps
    // its event loop (timers, painting) and cannot be closed.
    void onlyTheStopButtonTakesInputDuringARequest() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* other = new QPushButton("Tipps berechnen", &window);
        auto* stop = new QToolButton(&window);
        stop->setObjectName("SpeedButton8");
        layout->addWidget(other);
        layout->addWidget(stop);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int otherClicks = 0, stopClicks = 0, ticks = 0;
        connect(other, &QPushButton::clicked, [&] { ++otherClicks; });
        connect(stop, &QToolButton::clicked, [&] { ++stopClicks; });
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(20);

        test::CannedHttpServer server(answer("200 OK", "x"), 800);
        QTimer::singleShot(150, [&] {
            QTest::mouseClick(other, Qt::LeftButton);
            QTest::keyClick(other, Qt::Key_Space);
            QTest::mouseClick(stop, Qt::LeftButton);
            window.close();
        });
        HttpResponse r = qtHttpGet(get(server.base() + "/a"));
        QVERIFY2(r.ok, r.error.c_str());
        QCOMPARE(otherClicks, 0);
        QCOMPARE(stopClicks, 1);
        QVERIFY(window.isVisible());
        QVERIFY(ticks >= 10);

        // Afterwards the window takes input again.
        QTest::mouseClick(other, Qt::LeftButton);
        QCOMPARE(otherClicks, 1);
    }
};

QTEST_MAIN(HttpClientTest)
#include "HttpClientTest.moc"
