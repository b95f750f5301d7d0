// quintaro_drawserver: a stand-in for the maker's web services, for tests and
// the demo. It listens on 127.0.0.1 only and serves
//   /lotto/quintaro.asp?Programm=Quintaro&Datum=yyyymmdd   the draw service
//   /lotto/lotto.asp?Spiel=..&Wo=..&Tipps=N                 the basket service
//   /lotto/warenkorb2.asp?...                               the fixed basket page
//   /scripts/<name>.txt                                     click-script updates
// Usage: quintaro_drawserver [--port N] [--csv FILE] [options], see usage().

#include <httplib.h>
#include <signal.h>
#include <sys/stat.h>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/AtomicFile.h"
#include "draws/Dates.h"
#include "draws/DrawCsv.h"

using namespace quintaro;

namespace {

struct DayDraw {
    std::string id;   // the identification sent in the first field
    TZiehung z;
};

struct Options {
    int port = 0;
    std::string csv;
    int noDrawStatus = 500;
    std::string message;
    double messageFrom = -1e9;
    std::map<double, std::string> dayBodyFiles;   // verbatim bodies
    std::map<double, int> dayStatus;              // fixed statuses
    std::string scripts;
    int delayMs = 0;
    double delayFrom = -1e9;
    int dripMs = 0;
    int basketStatus = 200;
    double demoUntil = 0;
    bool verbose = false;
};

void usage() {
    std::cerr <<
        "usage: quintaro_drawserver [options]\n"
        "  --port N               port on 127.0.0.1 (0: a free port; default 0)\n"
        "  --csv FILE             draws as CSV (date,n1..n6,jolly,superstar)\n"
        "  --no-draw-status CODE  answer for a day without draw: 500 (default) or 200 with empty body\n"
        "  --message TEXT         add the line \"Mitteilung: TEXT\" to draw-service answers\n"
        "  --message-from DAY     ... only for days from DAY on (yyyymmdd)\n"
        "  --day DAY=FILE         answer 200 with FILE's bytes for DAY\n"
        "  --day-status DAY=CODE  answer CODE with an empty body for DAY\n"
        "  --scripts DIR          serve /scripts/<name>.txt from DIR with Last-Modified\n"
        "  --delay-ms N           hold draw-service answers N ms (a silent server)\n"
        "  --delay-from DAY       ... only for days from DAY on\n"
        "  --drip-ms N            send draw-service answers one byte every N ms (a server\n"
        "                         that never falls silent long enough for a read time-out)\n"
        "  --basket-status CODE   status of /lotto/lotto.asp (>= 400: a notice page)\n"
        "  --demo-until DAY       invent demo draws after the last CSV draw up to DAY\n"
        "  --verbose              log each request to stderr\n";
}

std::optional<double> parseDay(const std::string& s) {
    if (s.size() != 8 || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return parseIso(s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2));
}

[[noreturn]] void fail(const std::string& what) {
    std::cerr << "quintaro_drawserver: " << what << "\n";
    std::exit(2);
}

double dayArg(const std::string& s) {
    auto d = parseDay(s);
    if (!d) fail("not a day (yyyymmdd): " + s);
    return *d;
}

int intArg(const std::string& s) {
    try {
        std::size_t used = 0;
        int v = std::stoi(s, &used);
        if (used == s.size()) return v;
    } catch (...) {
    }
    fail("not a number: " + s);
}

std::pair<double, std::string> dayPair(const std::string& s) {
    auto eq = s.find('=');
    if (eq == std::string::npos) fail("expected DAY=VALUE: " + s);
    return {dayArg(s.substr(0, eq)), s.substr(eq + 1)};
}

Options parseArgs(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) fail("missing value after " + a);
            return argv[++i];
        };
        if (a == "--port") o.port = intArg(next());
        else if (a == "--csv") o.csv = next();
        else if (a == "--no-draw-status") o.noDrawStatus = intArg(next());
        else if (a == "--message") o.message = next();
        else if (a == "--message-from") o.messageFrom = dayArg(next());
        else if (a == "--day") { auto p = dayPair(next()); o.dayBodyFiles[p.first] = p.second; }
        else if (a == "--day-status") { auto p = dayPair(next()); o.dayStatus[p.first] = intArg(p.second); }
        else if (a == "--scripts") o.scripts = next();
        else if (a == "--delay-ms") o.delayMs = intArg(next());
        else if (a == "--delay-from") o.delayFrom = dayArg(next());
        else if (a == "--drip-ms") o.dripMs = intArg(next());
        else if (a == "--basket-status") o.basketStatus = intArg(next());
        else if (a == "--demo-until") o.demoUntil = dayArg(next());
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--help" || a == "-h") { usage(); std::exit(0); }
        else { usage(); fail("unknown option " + a); }
    }
    if (o.port < 0 || o.port > 65535) fail("port out of range");
    if (o.noDrawStatus != 200 && o.noDrawStatus != 500) fail("--no-draw-status takes 500 or 200");
    if (o.dripMs < 0) fail("--drip-ms takes a positive number");
    return o;
}

// Invented draws for the demo: Tuesdays, Thursdays, Fridays and Saturdays after
// `from` up to `until`, the same numbers for the same day on every run. They
// are not real draws; their identification says "DEMO".
std::vector<DayDraw> demoDraws(double from, double until) {
    std::vector<DayDraw> out;
    for (double d = from + 1; d <= until; ++d) {
        int wd = weekday(d);
        if (wd != 2 && wd != 4 && wd != 5 && wd != 6) continue;
        std::uint64_t s = static_cast<std::uint64_t>(d) * 0x9E3779B97F4A7C15ull + 0x5DEECE66Dull;
        auto next = [&s](int n) {
            s ^= s >> 12;
            s ^= s << 25;
            s ^= s >> 27;
            return static_cast<int>((s * 0x2545F4914F6CDD1Dull) >> 33) % n;
        };
        std::vector<int> pool;
        for (int n = 1; n <= 90; ++n) pool.push_back(n);
        for (int i = 0; i < 7; ++i) std::swap(pool[static_cast<std::size_t>(i)],
                                              pool[static_cast<std::size_t>(i + next(90 - i))]);
        std::sort(pool.begin(), pool.begin() + 6);
        DayDraw dd;
        dd.id = "DEMO-" + formatYyyymmdd(d);
        dd.z.Datum = d;
        for (int i = 0; i < 7; ++i) dd.z.Zahlen[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(pool[static_cast<std::size_t>(i)]);
        dd.z.Zahlen[7] = static_cast<std::uint8_t>(1 + next(90));
        out.push_back(dd);
    }
    return out;
}

std::string drawServiceLine(const DayDraw& d) {
    std::string s = d.id;
    for (int i = 0; i < 7; ++i) s += "," + std::to_string(d.z.Zahlen[static_cast<std::size_t>(i)]);
    s += "," + std::to_string(d.z.Zahlen[7]) + ";\r\n";
    return s;
}

std::string httpDate(std::time_t t) {
    char buf[64];
    std::tm tm{};
    gmtime_r(&t, &tm);
    std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S GMT", &tm);
    return buf;
}

std::string htmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::mutex g_stopMutex;
std::condition_variable g_stopCv;
bool g_stopping = false;

// Waits `ms` or until the server stops; false when stopping.
bool holdFor(int ms) {
    std::unique_lock lock(g_stopMutex);
    return !g_stopCv.wait_for(lock, std::chrono::milliseconds(ms), [] { return g_stopping; });
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parseArgs(argc, argv);

    // Draws by day; a day may hold several lines.
    std::map<double, std::vector<DayDraw>> byDay;
    double last = 0;
    if (!o.csv.empty()) {
        std::string text;
        try {
            text = readWholeFile(o.csv);
        } catch (const std::exception& e) {
            fail(e.what());
        }
        CsvDraws c = parseDrawCsv(text);
        for (const auto& e : c.errors) fail(o.csv + ":" + std::to_string(e.line) + ": " + e.message);
        int n = 0;
        for (const auto& z : c.draws) {
            byDay[wholeDay(z.Datum)].push_back({std::to_string(++n), z});
            last = std::max(last, wholeDay(z.Datum));
        }
    }
    if (o.demoUntil > 0)
        for (auto& d : demoDraws(last, o.demoUntil)) byDay[d.z.Datum].push_back(d);

    // Stop cleanly on SIGTERM/SIGINT: the signals are taken by one thread.
    sigset_t sigs;
    sigemptyset(&sigs);
    sigaddset(&sigs, SIGTERM);
    sigaddset(&sigs, SIGINT);
    pthread_sigmask(SIG_BLOCK, &sigs, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    httplib::Server svr;
    std::atomic<int> boundPort{0};

    auto drawService = [&](const httplib::Request& req, httplib::Response& res) {
        auto day = parseDay(req.get_param_value("Datum"));
        if (!day || req.get_param_value("Programm") != "Quintaro") {
            res.status = 400;
            res.set_content("Bad Request", "text/plain");
            return;
        }
        if (o.delayMs > 0 && *day >= o.delayFrom && !holdFor(o.delayMs)) return;
        if (auto it = o.dayStatus.find(*day); it != o.dayStatus.end()) {
            res.status = it->second;
            return;
        }
        if (auto it = o.dayBodyFiles.find(*day); it != o.dayBodyFiles.end()) {
            try {
                res.set_content(readWholeFile(it->second), "text/html");
            } catch (const std::exception& e) {
                res.status = 500;
                res.set_content(e.what(), "text/plain");
            }
            return;
        }
        std::string body;
        if (auto it = byDay.find(*day); it != byDay.end())
            for (const auto& d : it->second) body += drawServiceLine(d);
        if (!o.message.empty() && *day >= o.messageFrom)
            body += (o.message.find("Mitteilung:") == std::string::npos ? "Mitteilung: " + o.message : o.message) +
                    "\r\n";
        if (body.empty() && o.noDrawStatus == 500) {
            res.status = 500;
            res.set_content("<html><body>Die Ziehung ist noch nicht da.</body></html>", "text/html");
            return;
        }
        res.set_content(body, "text/html");
    };
    svr.Get("/lotto/quintaro.asp", [&](const httplib::Request& req, httplib::Response& res) {
        drawService(req, res);
        if (o.dripMs <= 0 || res.body.empty()) return;
        // One byte at a time, the length announced up front.
        auto body = std::make_shared<std::string>(std::move(res.body));
        const std::string type = res.get_header_value("Content-Type");
        res.body.clear();
        res.headers.erase("Content-Type");
        res.set_content_provider(body->size(), type.empty() ? "text/html" : type,
                                 [body, ms = o.dripMs](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     if (offset > 0 && !holdFor(ms)) return false;
                                     return sink.write(body->data() + offset, 1);
                                 });
    });

    svr.Get("/lotto/lotto.asp", [&](const httplib::Request& req, httplib::Response& res) {
        if (o.basketStatus >= 400) {
            res.status = o.basketStatus;
            res.set_content("<html><body><p>Mitteilung: Der Warenkorb ist zur Zeit nicht erreichbar.</p></body></html>",
                            "text/html");
            return;
        }
        res.status = o.basketStatus;
        const std::string host = req.has_header("Host") ? req.get_header_value("Host")
                                                        : "127.0.0.1:" + std::to_string(boundPort.load());
        res.set_content("http://" + host + "/lotto/warenkorb2.asp?Spiel=" + req.get_param_value("Spiel") +
                            "&Wo=" + req.get_param_value("Wo") + "&Tipps=" + req.get_param_value("Tipps") + "&",
                        "text/html");
    });

    svr.Get("/lotto/warenkorb2.asp", [&](const httplib::Request& req, httplib::Response& res) {
        std::string page = "<html><head><meta charset=\"utf-8\"><title>Warenkorb (Stand-in)</title></head><body>"
                           "<h1>Warenkorb (Stand-in)</h1><p>Dieser Warenkorb ist ein Platzhalter des "
                           "Quintaro-Testservers; es wird nichts gespielt.</p><table>";
        for (const auto& [k, v] : req.params)
            page += "<tr><td>" + htmlEscape(k) + "</td><td>" + htmlEscape(v) + "</td></tr>";
        page += "</table></body></html>";
        res.set_content(page, "text/html; charset=utf-8");
    });

    svr.Get(R"(/scripts/([^/]+)\.txt)", [&](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        if (o.scripts.empty() || name.empty() || name.find("..") != std::string::npos || name[0] == '.') {
            res.status = 404;
            return;
        }
        const std::string path = o.scripts + "/" + name + ".txt";
        struct stat st{};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            res.status = 404;
            return;
        }
        try {
            res.set_content(readWholeFile(path), "text/plain");
            res.set_header("Last-Modified", httpDate(st.st_mtime));
        } catch (const std::exception&) {
            res.status = 404;
        }
    });

    if (o.verbose)
        svr.set_logger([](const httplib::Request& req, const httplib::Response& res) {
            std::cerr << req.method << " " << req.target << " -> " << res.status << "\n";
        });

    int port = o.port;
    if (port == 0) {
        port = svr.bind_to_any_port("127.0.0.1");
        if (port <= 0) fail("cannot bind to a free port on 127.0.0.1");
    } else if (!svr.bind_to_port("127.0.0.1", port)) {
        fail("cannot bind to 127.0.0.1:" + std::to_string(port));
    }
    boundPort = port;

    std::thread signalWaiter([&] {
        int sig = 0;
        sigwait(&sigs, &sig);
        {
            std::lock_guard lock(g_stopMutex);
            g_stopping = true;
        }
        g_stopCv.notify_all();
        svr.stop();
    });

    std::printf("listening on 127.0.0.1:%d\n", port);
    std::fflush(stdout);
    svr.listen_after_bind();

    // The listener ended on its own (not by a signal): let the waiter go.
    if (!g_stopping) {
        {
            std::lock_guard lock(g_stopMutex);
            g_stopping = true;
        }
        g_stopCv.notify_all();
        pthread_kill(signalWaiter.native_handle(), SIGTERM);
    }
    signalWaiter.join();
    return 0;
}
