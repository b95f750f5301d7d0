#include "draws/MissedDays.h"

#include <algorithm>
#include <map>

#include "draws/Dates.h"

namespace quintaro {

std::string formatMissedDays(const std::vector<MissedDay>& days) {
    std::string out;
    for (const auto& d : days) {
        std::string cause = d.cause;
        for (char& c : cause)
            if (c == ';' || c == '\r' || c == '\n') c = ',';
        if (!out.empty()) out += ';';
        out += formatYyyymmdd(d.day) + " " + cause;
    }
    return out;
}

std::vector<MissedDay> parseMissedDays(const std::string& text) {
    std::map<double, std::string> byDay;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        auto end = text.find(';', pos);
        if (end == std::string::npos) end = text.size();
        const std::string entry = text.substr(pos, end - pos);
        pos = end + 1;
        if (entry.size() < 8 || entry.find_first_not_of("0123456789") < 8) continue;
        auto day = parseIso(entry.substr(0, 4) + "-" + entry.substr(4, 2) + "-" + entry.substr(6, 2));
        if (!day) continue;
        std::string cause = entry.size() > 9 ? entry.substr(9) : std::string();
        byDay[*day] = cause;
    }
    std::vector<MissedDay> out;
    for (auto& [d, c] : byDay) out.push_back({d, c});
    return out;
}

void markMissed(std::vector<MissedDay>& days, double day, const std::string& cause) {
    auto it = std::lower_bound(days.begin(), days.end(), day,
                               [](const MissedDay& m, double d) { return m.day < d; });
    if (it != days.end() && it->day == day) it->cause = cause;
    else days.insert(it, {day, cause});
}

bool unmarkMissed(std::vector<MissedDay>& days, double day) {
    const auto before = days.size();
    std::erase_if(days, [day](const MissedDay& m) { return m.day == day; });
    return days.size() != before;
}

bool pruneMissedDays(std::vector<MissedDay>& days, double today) {
    const auto before = days.size();
    std::erase_if(days, [today](const MissedDay& m) { return m.day < today - kMissedDaysKept || m.day > today; });
    return days.size() != before;
}

}  // namespace quintaro
