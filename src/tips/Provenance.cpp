#include "tips/Provenance.h"

#include <cstdio>
#include <sstream>

#include "app/MainForm.h"
#include "draws/Dates.h"
#include "tips/RandomSource.h"
#include "tips/Sheet.h"

#ifndef QUINTARO_VERSION
#define QUINTARO_VERSION "unknown"
#endif

namespace quintaro {

const char* programVersion() { return QUINTARO_VERSION; }

std::string provenanceLine(const TipProvenance& p) {
    return "#quintaro seed=" + std::to_string(p.seed) + " settings=" + p.settings + " date=" + p.date +
           " newest=" + p.newest + " version=" + p.version;
}

std::optional<TipProvenance> findProvenance(const std::vector<std::string>& lines) {
    for (const auto& line : lines) {
        if (line.rfind("#quintaro ", 0) != 0) continue;
        TipProvenance p;
        std::istringstream in(line.substr(10));
        std::string field;
        bool seed = false;
        while (in >> field) {
            const auto eq = field.find('=');
            if (eq == std::string::npos) continue;
            const std::string key = field.substr(0, eq), value = field.substr(eq + 1);
            if (key == "seed") {
                const auto s = seedFromText(value);
                if (!s) return std::nullopt;
                p.seed = *s;
                seed = true;
            } else if (key == "settings") {
                p.settings = value;
            } else if (key == "date") {
                p.date = value;
            } else if (key == "newest") {
                p.newest = value;
            } else if (key == "version") {
                p.version = value;
            }
        }
        if (!seed) return std::nullopt;
        return p;
    }
    return std::nullopt;
}

std::string calculationSettingsHash(MainForm& m) {
    std::string text;
    Form& f = m.form1;
    for (int i = 1; i <= 40; ++i) {
        const std::string box = "CheckBox" + std::to_string(i), spin = "UpDown" + std::to_string(i);
        if (f.find(box)) text += box + "=" + (f[box].checked ? "1" : "0") + (f[box].grayed ? "g" : "") + ";";
        if (f.find(spin)) text += spin + "=" + std::to_string(f[spin].position) + ";";
    }
    text += "window=" + formatIso(wholeDay(m.DateTimePicker2.date)) + ";";
    for (int r = 1; r <= kSheetRowCount; ++r) {
        SheetRow row = sheetRow(f, r);
        if (!row.locked()) continue;
        text += "locked" + std::to_string(r) + "=";
        for (const auto& t : row.texts()) text += t + ",";
        text += ";";
    }
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

TipProvenance provenanceOf(MainForm& m, std::uint32_t seed) {
    TipProvenance p;
    p.seed = seed;
    p.settings = calculationSettingsHash(m);
    p.date = formatIso(wholeDay(m.DateTimePicker1.date));
    const auto draws = m.drawsNow();
    double newest = 0;
    for (const auto& z : *draws) newest = std::max(newest, wholeDay(z.Datum));
    p.newest = newest > 0 ? formatIso(newest) : "none";
    p.version = programVersion();
    return p;
}

}  // namespace quintaro
