#include "app/cli/CliHost.h"

#include <httplib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <iostream>

#include "draws/Dates.h"

extern char** environ;

namespace quintaro::cli {

ModalResult CliHost::messageBox(const std::string& text, const std::string&, Buttons buttons) {
    if (collectMessages) messages.push_back(text);
    else std::cerr << text << '\n';
    if (onMessage) onMessage(text);
    return buttons != Buttons::Ok ? yesNoAnswer : ModalResult::Ok;
}

void CliHost::showError(const std::string& text) { errors.push_back(text); }

std::optional<std::string> CliHost::inputBox(const std::string&, const std::string&, const std::string& preset) {
    if (m_nextInput < inputAnswers.size()) return inputAnswers[m_nextInput++];
    return preset;
}

ModalResult CliHost::showModal(const std::string& window) {
    if (auto script = modalScripts.find(window); script != modalScripts.end()) return script->second();
    auto it = modalAnswers.find(window);
    return it == modalAnswers.end() ? ModalResult::Cancel : it->second;
}

std::optional<std::string> CliHost::saveFileDialog(const FileDialogRequest& r) {
    if (!saveAnswer) return std::nullopt;
    lastSavePath = saveAnswer->empty() ? r.fileName : *saveAnswer;
    return lastSavePath;
}

bool CliHost::openDocument(const std::string& pathOrUrl) {
    opened.push_back(pathOrUrl);
    // The desktop's opener decides which program shows it.
    return reallyOpen && spawnDetached("xdg-open", {pathOrUrl});
}

bool CliHost::startProgram(const std::string& program, const std::vector<std::string>& args) {
    started.push_back({program, args});
    return reallyStart && spawnDetached(program, args);
}

bool spawnDetached(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    // A child that starts the program and leaves at once, so the program is
    // not ours to wait for and leaves no zombie behind.
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        ::setsid();
        pid_t pid = 0;
        const int rc = ::posix_spawnp(&pid, cargv[0], nullptr, nullptr, cargv.data(), environ);
        ::_exit(rc == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double CliHost::now() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return encodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
}

namespace {

struct Url {
    std::string schemeHostPort;   // "http://host:port"
    std::string target;           // path and query
};

// "http[s]://host[:port][/path?query]"; false for anything else.
bool splitUrl(const std::string& url, Url& u) {
    const auto sep = url.find("://");
    if (sep == std::string::npos) return false;
    const std::string scheme = url.substr(0, sep);
    if (scheme != "http" && scheme != "https") return false;
    const auto slash = url.find('/', sep + 3);
    const std::string authority = url.substr(sep + 3, slash == std::string::npos ? std::string::npos : slash - sep - 3);
    if (authority.empty()) return false;
    u.schemeHostPort = scheme + "://" + authority;
    u.target = slash == std::string::npos ? "/" : url.substr(slash);
    return true;
}

}  // namespace

HttpResponse httplibGet(const HttpRequest& request, const HttpOptions& options) {
    HttpResponse resp;
    Url u;
    if (!splitUrl(request.url, u)) {
        resp.error = "Ungültige Adresse: " + request.url;
        return resp;
    }
    try {
        httplib::Client client(u.schemeHostPort);
        if (!client.is_valid()) {
            resp.error = "Ungültige Adresse: " + request.url;
            return resp;
        }
        client.set_connection_timeout(options.connectTimeoutSec, 0);
        client.set_read_timeout(options.readTimeoutSec, 0);
        client.set_write_timeout(options.readTimeoutSec, 0);
        client.set_follow_location(false);
        client.set_keep_alive(false);
        client.set_url_encode(false);
        if (!request.proxyHost.empty()) client.set_proxy(request.proxyHost, request.proxyPort);

        httplib::Headers headers;
        for (const auto& [k, v] : request.headers) headers.emplace(k, v);
        if (!request.userAgent.empty()) headers.emplace("User-Agent", request.userAgent);

        std::string body;
        bool tooLarge = false;
        auto result = client.Get(u.target, headers, [&](const char* data, std::size_t n) {
            if (body.size() + n > options.maxBodyBytes) {
                tooLarge = true;
                return false;
            }
            body.append(data, n);
            return true;
        });
        if (tooLarge) {
            resp.error = "Die Antwort ist größer als " + std::to_string(options.maxBodyBytes) + " Bytes";
            return resp;
        }
        if (!result) {
            resp.error = "HTTP: " + httplib::to_string(result.error());
            return resp;
        }
        resp.ok = true;
        resp.status = result->status;
        resp.statusText = result->reason;
        resp.body = std::move(body);
        resp.lastModified = result->get_header_value("Last-Modified");
    } catch (const std::exception& e) {
        resp.ok = false;
        resp.error = e.what();
    }
    return resp;
}

}  // namespace quintaro::cli
