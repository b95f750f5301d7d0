#include "tips/Provenance.h"

#include <algorithm>
#include <array>
#include <cmath>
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

namespace {

// ---- what the calculation reads ----

// A setting the calculation reads: a check box, or a spinner that is read
// only while `box` is on (or always, without one); `caption` names the
// controls whose captions describe it on the window.
struct ReadControl {
    const char* name;
    const char* box;
    std::array<const char*, 3> caption;
};

constexpr ReadControl kReadControls[] = {
    // Allgemein
    {"CheckBox15", nullptr, {"CheckBox15"}},
    {"CheckBox20", nullptr, {"CheckBox20"}},
    {"UpDown7", nullptr, {"Label115", "Label116"}},
    // Statistisch
    {"CheckBox1", nullptr, {"CheckBox1"}},
    {"CheckBox11", nullptr, {"CheckBox1", "CheckBox11"}},
    {"CheckBox6", nullptr, {"CheckBox6"}},
    {"CheckBox12", nullptr, {"CheckBox6", "CheckBox12"}},
    {"CheckBox7", nullptr, {"CheckBox7"}},
    {"CheckBox13", nullptr, {"CheckBox7", "CheckBox13"}},
    {"CheckBox2", nullptr, {"CheckBox2"}},
    {"UpDown12", "CheckBox2", {"CheckBox2"}},
    {"CheckBox14", nullptr, {"CheckBox14"}},
    {"UpDown14", "CheckBox14", {"CheckBox14"}},
    {"CheckBox10", nullptr, {"CheckBox10"}},
    {"UpDown13", "CheckBox10", {"CheckBox10"}},
    {"CheckBox19", nullptr, {"CheckBox19"}},
    {"CheckBox29", nullptr, {"CheckBox29"}},
    {"CheckBox30", nullptr, {"CheckBox30"}},
    // Mathematisch
    {"UpDown1", nullptr, {"Label126"}},
    {"UpDown2", nullptr, {"Label126"}},
    {"CheckBox8", nullptr, {"CheckBox8"}},
    {"CheckBox18", nullptr, {"CheckBox18"}},
    {"CheckBox22", nullptr, {"CheckBox22"}},
    {"UpDown10", "CheckBox22", {"CheckBox22"}},
    {"CheckBox25", nullptr, {"CheckBox25"}},
    {"UpDown15", "CheckBox25", {"CheckBox25"}},
    {"CheckBox26", nullptr, {"CheckBox26"}},
    {"UpDown16", "CheckBox26", {"CheckBox26"}},
    // Schein Optimierung
    {"CheckBox3", nullptr, {"CheckBox3"}},
    {"UpDown3", "CheckBox3", {"CheckBox3"}},
    {"CheckBox24", nullptr, {"CheckBox24"}},
    {"UpDown9", "CheckBox24", {"CheckBox24"}},
    {"CheckBox9", nullptr, {"CheckBox9", "Label127"}},
    {"UpDown6", "CheckBox9", {"CheckBox9", "Label127"}},
    {"CheckBox28", nullptr, {"CheckBox28", "Label128", "Label129"}},
    {"UpDown17", "CheckBox28", {"CheckBox28", "Label128", "Label129"}},
    {"UpDown18", "CheckBox28", {"CheckBox28", "Label128", "Label129"}},
    {"CheckBox16", nullptr, {"CheckBox16", "Label130", "Label131"}},
    {"UpDown19", "CheckBox16", {"CheckBox16", "Label130", "Label131"}},
    {"UpDown20", "CheckBox16", {"CheckBox16", "Label130", "Label131"}},
    {"CheckBox4", nullptr, {"CheckBox4"}},
    {"UpDown4", "CheckBox4", {"CheckBox4"}},
    {"CheckBox5", nullptr, {"CheckBox5"}},
    {"UpDown5", "CheckBox5", {"CheckBox5"}},
    {"CheckBox23", nullptr, {"CheckBox23", "Label132"}},
    {"UpDown11", "CheckBox23", {"CheckBox23", "Label132"}},
    {"CheckBox17", nullptr, {"CheckBox17"}},
    // below the sheet
    {"UpDown8", nullptr, {"Label114"}},
};

// The statistics of the number list and the history test read the analysis
// window; the frequency statistic counts its first day as well.
constexpr const char* kWindowReaders[] = {"CheckBox1", "CheckBox11", "CheckBox6", "CheckBox12", "CheckBox7",
                                          "CheckBox13", "CheckBox2",  "CheckBox14", "CheckBox10", "CheckBox9"};
constexpr const char* kFirstDayReaders[] = {"CheckBox2", "CheckBox14"};

bool anyOn(const Form& f, const auto& boxes) {
    return std::any_of(std::begin(boxes), std::end(boxes), [&](const char* b) { return f[b].checked; });
}

// ---- the line ----

// Short names in the line: C14 = CheckBox14, U14 = UpDown14, W = the window
// start, R3 = locked row 3.
constexpr std::pair<const char*, const char*> kShortNames[] = {
    {"CheckBox", "C"}, {"UpDown", "U"}, {"Row", "R"}};
constexpr const char* kWindowStart = "DateTimePicker2";

std::string shortName(const std::string& name) {
    if (name == kWindowStart) return "W";
    for (const auto& [full, brief] : kShortNames)
        if (name.rfind(full, 0) == 0) return brief + name.substr(std::char_traits<char>::length(full));
    return name;
}

std::optional<std::string> fullName(const std::string& key) {
    if (key == "W") return std::string(kWindowStart);
    for (const auto& [full, brief] : kShortNames) {
        if (key.size() < 2 || key.rfind(brief, 0) != 0) continue;
        const std::string number = key.substr(1);
        if (number.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
        return full + number;
    }
    return std::nullopt;
}

std::string formatRead(const std::vector<ReadSetting>& read) {
    std::string out;
    for (const ReadSetting& s : read) out += (out.empty() ? "" : ",") + shortName(s.name) + ":" + s.value;
    return out;
}

std::optional<std::vector<ReadSetting>> parseRead(const std::string& text) {
    std::vector<ReadSetting> read;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        const auto colon = item.find(':');
        if (colon == std::string::npos || colon + 1 == item.size()) return std::nullopt;
        const auto name = fullName(item.substr(0, colon));
        if (!name) return std::nullopt;
        read.push_back({*name, item.substr(colon + 1)});
    }
    return read;
}

// ---- captions ----

// A caption as one phrase: accelerators and outer blanks gone, a run of three
// or more blanks (a gap left for a spinner) shown as " … ".
std::string phrase(const std::string& caption) {
    std::string out;
    int blanks = 0;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        const char c = caption[i];
        if (c == ' ') {
            ++blanks;
            continue;
        }
        if (!out.empty() && blanks) out += blanks >= 3 ? " … " : " ";
        blanks = 0;
        if (c == '&' && i + 1 < caption.size() && caption[i + 1] != '&') continue;
        out += c;
    }
    while (!out.empty() && out.back() == ':') out.pop_back();
    return out;
}

}  // namespace

std::string provenanceLine(const TipProvenance& p) {
    std::string line = "#quintaro seed=" + std::to_string(p.seed) + " settings=" + p.settings + " date=" + p.date +
                       " newest=" + p.newest + " version=" + p.version;
    if (p.read) line += " read=" + formatRead(*p.read);
    if (p.draws) line += " draws=" + formatFingerprint(*p.draws);
    return line;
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
            } else if (key == "read") {
                p.read = parseRead(value);
            } else if (key == "draws") {
                p.draws = parseFingerprint(value);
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

std::vector<ReadSetting> calculationReadSettings(MainForm& m) {
    Form& f = m.form1;
    std::vector<ReadSetting> read;
    for (const ReadControl& c : kReadControls) {
        if (c.box && !f[c.box].checked) continue;
        const Control& k = f[c.name];
        read.push_back({c.name, k.kind == Kind::CheckBox ? (k.checked ? "1" : "0") : std::to_string(k.position)});
    }
    if (anyOn(f, kWindowReaders)) read.push_back({kWindowStart, formatIso(wholeDay(m.DateTimePicker2.date))});
    for (int r = 1; r <= kSheetRowCount; ++r) {
        SheetRow row = sheetRow(f, r);
        if (!row.locked()) continue;
        std::string numbers;
        for (const auto& t : row.texts())
            numbers += (numbers.empty() ? "" : ".") + (wholeNumber(t) ? std::to_string(*wholeNumber(t)) : std::string("x"));
        read.push_back({"Row" + std::to_string(r), numbers});
    }
    return read;
}

std::string readSettingCaption(Form& form1, const std::string& name) {
    for (const ReadControl& c : kReadControls) {
        if (name != c.name) continue;
        std::string out;
        for (const char* part : c.caption) {
            if (!part) break;
            const Control* k = form1.find(part);
            const std::string p = k ? phrase(k->caption) : std::string();
            if (!p.empty()) out += (out.empty() ? "" : " … ") + p;
        }
        return out;
    }
    return {};
}

DrawReads drawReadsOf(MainForm& m) {
    const Form& f = m.form1;
    DrawReads r;
    r.date = wholeDay(m.DateTimePicker1.date);
    if (anyOn(f, kWindowReaders)) {
        // Draws after the window's start; the frequency statistic also takes its day.
        const double start = m.DateTimePicker2.date;
        r.windowFirst = anyOn(f, kFirstDayReaders) ? std::ceil(start) : std::floor(start) + 1;
    }
    if (f["CheckBox28"].checked) r.recentDraws.push_back(f["UpDown18"].position);
    if (f["CheckBox16"].checked) r.recentDraws.push_back(f["UpDown20"].position);
    return r;
}

DrawSpan readSpan(const std::vector<TZiehung>& draws, const DrawReads& reads) {
    if (draws.empty()) return {reads.date, std::nullopt};
    // The current draw, as the calculation makes it current.
    std::size_t i = 0;
    while (i + 1 < draws.size() && draws[i].Datum < reads.date) ++i;
    const double end = wholeDay(draws[i].Datum);
    DrawSpan span{end, draws[i].Datum < reads.date ? std::nullopt : std::optional<double>(end)};
    // The second- and third-last draw, by position in the file.
    for (std::size_t back = 1; back <= 2; ++back)
        span.first = std::min(span.first, wholeDay(draws[i >= back ? i - back : 0].Datum));
    if (reads.windowFirst) span.first = std::min(span.first, *reads.windowFirst);
    // The recent-hit tests: draws after about three a week before the current one.
    for (int z : reads.recentDraws) span.first = std::min(span.first, std::floor(end - z / 3.0 * 7) + 1);
    return span;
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
    p.read = calculationReadSettings(m);
    p.draws = fingerprintDraws(*draws, readSpan(*draws, drawReadsOf(m)));
    return p;
}

}  // namespace quintaro
