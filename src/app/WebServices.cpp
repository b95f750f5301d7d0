#include "app/WebServices.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

#include "app/WebAddresses.h"
#include "draws/Dates.h"

namespace quintaro {

namespace {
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

int proxyPortNumber(const std::string& text) {
    const std::string t = trim(text);
    int v = 0;
    const char* first = t.data();
    const char* last = t.data() + t.size();
    if (!t.empty() && *first == '+') ++first;
    auto [p, ec] = std::from_chars(first, last, v);
    if (t.empty() || first == last || ec != std::errc() || p != last)
        throw ConversionError("'" + text + "' ist kein gültiger Integerwert");
    return v;
}

HttpRequest serviceRequest(const std::string& url, const std::string& proxyHost,
                           const std::string& proxyPort, bool viaProxy) {
    HttpRequest r;
    r.url = url;
    if (viaProxy) {
        r.proxyPort = proxyPortNumber(proxyPort);
        r.proxyHost = trim(proxyHost);
    }
    r.headers["Accept"] = kAcceptHeader;
    r.userAgent = kUserAgent;
    return r;
}

std::string drawServiceUrl(const std::string& base, double day) {
    return base + kDrawServicePath + formatYyyymmdd(day);
}

}  // namespace quintaro
