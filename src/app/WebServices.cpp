#include "app/WebServices.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

#include "app/WebAddresses.h"
#include "draws/Dates.h"

namespace quintaro {

namespace {
const char* const kProxyPortGerman = "Proxy-Port: '%1' ist keine Zahl";

std::string trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}
}  // namespace

std::string serviceBase(const std::string& serverField) {
    std::string base;
    if (const char* env = std::getenv("QUINTARO_SERVER"); env && *env) base = trim(env);
    if (base.empty()) base = trim(serverField);
    if (base.empty()) base = kMakerServer;
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (base.find("://") == std::string::npos) base = "http://" + base;
    return base;
}

int proxyPortNumber(const std::string& text, const MessageTable* texts) {
    const std::string t = trim(text);
    int v = 0;
    const char* first = t.data();
    const char* last = t.data() + t.size();
    if (!t.empty() && *first == '+') ++first;
    auto [p, ec] = std::from_chars(first, last, v);
    if (t.empty() || first == last || ec != std::errc() || p != last)
        throw ConversionError(fillIn(texts ? messageOr(*texts, kTextProxyPort, kProxyPortGerman) : kProxyPortGerman,
                                     {text}));
    return v;
}

HttpRequest serviceRequest(const std::string& url, const std::string& proxyHost,
                           const std::string& proxyPort, bool viaProxy, const MessageTable* texts) {
    HttpRequest r;
    r.url = url;
    if (viaProxy) {
        r.proxyPort = proxyPortNumber(proxyPort, texts);
        r.proxyHost = trim(proxyHost);
    }
    r.headers["Accept"] = kAcceptHeader;
    r.userAgent = kUserAgent;
    return r;
}

std::string drawServiceUrl(const std::string& base, double day) {
    return base + kDrawServicePath + formatYyyymmdd(day);
}

std::string hostOfUrl(const std::string& url) {
    const auto sep = url.find("://");
    if (sep == std::string::npos) return url;
    const auto start = sep + 3;
    auto end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);   // no user info
    return authority.empty() ? url : authority;
}

std::string transferCause(const MessageTable& texts, const HttpResponse& answer) {
    switch (answer.failure) {
    case HttpFailure::HostNotFound: return messageOr(texts, kTextHostNotFound, "Host nicht gefunden");
    case HttpFailure::Refused: return messageOr(texts, kTextRefused, "Verbindung abgelehnt");
    case HttpFailure::TimedOut: return messageOr(texts, kTextTimedOut, "Zeitüberschreitung");
    case HttpFailure::Closed: return messageOr(texts, kTextClosed, "Verbindung abgebrochen");
    case HttpFailure::TooLarge: {
        // The client's text carries the limit; the table's text takes it as %1.
        std::string limit;
        for (char c : answer.error)
            if (c >= '0' && c <= '9') limit += c;
        return fillIn(messageOr(texts, kTextTooLarge, "Antwort größer als %1 Bytes"), {limit});
    }
    default: break;
    }
    std::string cause = answer.error;
    while (!cause.empty() && (cause.back() == '.' || cause.back() == ' ')) cause.pop_back();
    return cause.empty() ? messageOr(texts, kTextClosed, "Verbindung abgebrochen") : cause;
}

std::string transferFailureText(const MessageTable& texts, const HttpRequest& request,
                                const HttpResponse& answer) {
    const std::string where = answer.atProxy && !request.proxyHost.empty()
                                  ? request.proxyHost + ":" + std::to_string(request.proxyPort) + " (Proxy)"
                                  : hostOfUrl(request.url);
    return fillIn(messageOr(texts, kTextUnreachable, "Der Server %1 ist nicht erreichbar (%2)."),
                  {where, transferCause(texts, answer)});
}

}  // namespace quintaro
