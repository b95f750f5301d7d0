#include "draws/DrawService.h"

#include <charconv>

namespace quintaro {

namespace {
bool wholeNumber(const std::string& s, int& out) {
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (first != last && *first == '+') ++first;
    if (first == last) return false;
    auto [p, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && p == last;
}
}  // namespace

ServiceLine parseServiceLine(const std::string& line) {
    ServiceLine r;
    r.rest = line;
    if (auto c = r.rest.find(','); c != std::string::npos) r.rest.erase(0, c + 1);
    for (int i = 0; i < 8; ++i) {
        const char terminator = i < 7 ? ',' : ';';
        const auto end = r.rest.find(terminator);
        if (end == std::string::npos) return r;
        int v = 0;
        if (!wholeNumber(r.rest.substr(0, end), v)) return r;
        const int lo = i == 7 ? 0 : 1;
        if (v < lo || v > 90) return r;
        r.numbers[static_cast<std::size_t>(i)] = v;
        r.rest.erase(0, end + 1);
    }
    r.ok = true;
    return r;
}

ServiceAnswer readServiceAnswer(const std::vector<std::string>& lines) {
    ServiceAnswer a;
    int readable = 0;
    for (const std::string& line : lines) {
        ServiceLine p = parseServiceLine(line);
        if (p.ok) ++readable;
        if (readable > kMaxDrawLinesPerDay) {
            a.draws.clear();
            a.unreadable = false;
            a.rest.clear();
            a.tooMany = true;
            return a;
        }
        if (a.unreadable) continue;   // only counting now
        if (!p.ok) {
            a.unreadable = true;
            a.rest = std::move(p.rest);
            continue;
        }
        a.draws.push_back(p.numbers);
    }
    return a;
}

}  // namespace quintaro
