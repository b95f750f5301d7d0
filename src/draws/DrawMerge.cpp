#include "draws/DrawMerge.h"

#include <algorithm>
#include <map>

#include "draws/Dates.h"

namespace quintaro {

namespace {

bool sameDraws(const std::vector<TZiehung>& a, const std::vector<TZiehung>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].Zahlen != b[i].Zahlen) return false;
    return true;
}

}  // namespace

DrawMergeResult mergeDraws(const std::vector<TZiehung>& stored, const std::vector<TZiehung>& incoming) {
    std::map<double, std::vector<TZiehung>> byDayIn, byDayStored;
    for (const auto& z : incoming) {
        TZiehung r = z;
        r.Datum = wholeDay(z.Datum);
        byDayIn[r.Datum].push_back(r);
    }
    for (const auto& z : stored) byDayStored[wholeDay(z.Datum)].push_back(z);

    DrawMergeResult out;
    std::map<double, const std::vector<TZiehung>*> replacing;   // changed dates
    for (const auto& [day, recs] : byDayIn) {
        auto it = byDayStored.find(day);
        if (it == byDayStored.end()) {
            out.changes.push_back({DrawChange::Kind::Added, day, {}, recs});
            ++out.added;
        } else if (sameDraws(it->second, recs)) {
            ++out.unchanged;
            continue;
        } else {
            out.changes.push_back({DrawChange::Kind::Replaced, day, it->second, recs});
            ++out.replaced;
        }
        replacing[day] = &recs;
    }

    out.draws.reserve(stored.size() + incoming.size());
    for (const auto& z : stored)
        if (!replacing.count(wholeDay(z.Datum))) out.draws.push_back(z);
    for (const auto& [day, recs] : replacing) out.draws.insert(out.draws.end(), recs->begin(), recs->end());
    // Stable: records of one date keep their order, and an ascending history
    // comes out as it went in apart from the changed dates.
    std::stable_sort(out.draws.begin(), out.draws.end(),
                     [](const TZiehung& a, const TZiehung& b) { return wholeDay(a.Datum) < wholeDay(b.Datum); });
    return out;
}

}  // namespace quintaro
