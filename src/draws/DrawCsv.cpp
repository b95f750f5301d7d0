#include "DrawCsv.h"

#include <charconv>
#include <map>
#include <set>
#include <sstream>

#include "Dates.h"
#include "app/TextCodec.h"

namespace quintaro {

CsvDraws parseDrawCsv(const std::string& text) {
    CsvDraws out;
    auto lines = splitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const int no = static_cast<int>(i) + 1;
        if (line.empty()) continue;
        if (i == 0 && line.rfind("date", 0) == 0) continue;
        std::vector<std::string> f;
        std::stringstream ss(line);
        std::string item;
        while (std::getline(ss, item, ',')) f.push_back(item);
        if (!line.empty() && line.back() == ',') f.push_back("");
        if (f.size() != 9) {
            out.errors.push_back({no, "expected 9 fields, found " + std::to_string(f.size())});
            continue;
        }
        auto d = parseIso(f[0]);
        if (!d) {
            out.errors.push_back({no, "not a date (yyyy-mm-dd): \"" + f[0] + "\""});
            continue;
        }
        TZiehung z;
        z.Datum = *d;
        bool ok = true;
        for (int k = 0; k < 8 && ok; ++k) {
            int v = -1;
            const std::string& s = f[k + 1];
            auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
            const int lo = k == 7 ? 0 : 1;
            if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > 90) {
                out.errors.push_back({no, "field " + std::to_string(k + 2) + " is not a number " +
                                              std::to_string(lo) + "..90: \"" + s + "\""});
                ok = false;
            } else {
                z.Zahlen[k] = static_cast<std::uint8_t>(v);
            }
        }
        if (ok) out.draws.push_back(z);
    }
    return out;
}

std::vector<ImportLine> readImportCsv(const std::string& text, std::vector<CsvError>& errors) {
    std::vector<ImportLine> out;
    std::map<double, int> seen;
    const std::vector<std::string> lines = splitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int no = static_cast<int>(i) + 1;
        const std::string& line = lines[i];
        if (line.empty()) continue;
        if (i == 0 && line.rfind("date", 0) == 0) continue;   // the header
        // The reader takes a first line starting with "date" for the header.
        CsvDraws one = parseDrawCsv("\n" + line);
        for (auto& e : one.errors) errors.push_back({no, e.message});
        for (const auto& z : one.draws) {
            std::set<int> mains(z.Zahlen.begin(), z.Zahlen.begin() + 6);
            if (mains.size() != 6) {
                errors.push_back({no, "a main number repeats"});
                continue;
            }
            auto [it, fresh] = seen.emplace(wholeDay(z.Datum), no);
            if (!fresh) {
                errors.push_back({no, "the date " + formatIso(z.Datum) + " is already on line " + std::to_string(it->second)});
                continue;
            }
            out.push_back({no, z});
        }
    }
    return out;
}

std::string drawsToCsv(const std::vector<TZiehung>& draws) {
    std::string out = "date,n1,n2,n3,n4,n5,n6,jolly,superstar\n";
    for (const auto& z : draws) {
        out += formatIso(z.Datum);
        for (int k = 0; k < 8; ++k) out += "," + std::to_string(z.Zahlen[k]);
        out += "\n";
    }
    return out;
}

}  // namespace quintaro
