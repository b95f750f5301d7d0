// generate: the tip calculation of "Tipps &berechnen".

#include <charconv>
#include <cstdio>
#include <iostream>

#include "app/AtomicFile.h"
#include "app/TextCodec.h"
#include "app/cli/Cli.h"
#include "draws/Dates.h"
#include "output/Replay.h"
#include "output/TipFile.h"
#include "tips/Sheet.h"

namespace quintaro::cli {

namespace {

// A locked row's numbers ("1.2.3.4.5.6" in the line), null when not locked.
void writeRowNumbers(JsonWriter& w, const char* key, const std::string& numbers) {
    w.key(key);
    if (numbers.empty()) {
        w.null();
        return;
    }
    w.beginArray();
    for (std::size_t from = 0, dot = 0; dot != std::string::npos; from = dot + 1) {
        dot = numbers.find('.', from);
        w.value(wholeNumber(numbers.substr(from, dot - from)).value_or(0));
    }
    w.endArray();
}

void writeDrawOrNull(JsonWriter& w, const char* key, const TZiehung* z) {
    w.key(key);
    if (z) writeDraw(w, *z);
    else w.null();
}

// The first draw read that differs: one draw, or a period with its counts.
void writeDrawDifference(JsonWriter& w, const DrawDifference& d) {
    using K = DrawDifference::Kind;
    if (d.kind == K::Period) {
        w.field("kind", "period").field("from", formatIso(d.from)).field("to", formatIso(d.to));
        w.field("savedDraws", d.savedCount).field("nowDraws", d.nowCount);
        return;
    }
    const bool hadIt = d.kind != K::Added, hasIt = d.kind != K::Deleted;
    w.field("kind", d.kind == K::Changed ? "changed" : hadIt ? "deleted" : "added");
    w.field("date", formatIso(hadIt ? d.saved.Datum : d.now.Datum));
    writeDrawOrNull(w, "saved", hadIt ? &d.saved : nullptr);
    writeDrawOrNull(w, "now", hasIt ? &d.now : nullptr);
}

void writeChange(JsonWriter& w, const ReplayChange& c) {
    w.beginObject().field("what", c.what);
    if (c.what == "setting") {
        w.field("control", c.name).field("saved", c.saved).field("now", c.now);
    } else if (c.what == "lockedRow") {
        w.field("row", wholeNumber(c.name).value_or(0));
        writeRowNumbers(w, "saved", c.saved);
        writeRowNumbers(w, "now", c.now);
    } else if (c.draw) {
        writeDrawDifference(w, *c.draw);
    } else {
        w.field("saved", c.saved).field("now", c.now);
    }
    w.endObject();
}

// Compares a replayed calculation with the saved rows and names what differs.
int replayReport(Session& s, const TipProvenance& saved, const TipSheetTexts& savedRows,
                 const std::optional<TipProvenance>& now) {
    const ReplayResult r = compareReplay(saved, savedRows, sheetTexts(s.m), now, s.m.readDraws());
    const TipSheetTexts& rows = r.rows;
    const std::vector<int>& differing = r.differingRows;
    const bool same = differing.empty();
    if (s.json) {
        JsonWriter w;
        w.beginObject().field("same", same).field("seed", saved.seed).field("date", saved.date);
        w.key("differingRows").beginArray();
        for (int row : differing) w.value(row);
        w.endArray().key("changed").beginArray();
        for (const ReplayChange& c : r.changed) writeChange(w, c);
        w.endArray().field("olderLine", r.olderLine()).endObject();
        std::cout << w.str();
    } else {
        std::cout << (same ? "The same rows: computed again from seed " : "Different rows from seed ") << saved.seed
                  << " as on " << saved.date << ".\n";
        for (int row : differing) {
            const auto& a = savedRows[static_cast<std::size_t>(row - 1)];
            const auto& b = rows[static_cast<std::size_t>(row - 1)];
            std::cout << "  row " << row << ": saved " << a[0] << "," << a[1] << "," << a[2] << "," << a[3] << "," << a[4]
                      << "," << a[5] << "  now " << b[0] << "," << b[1] << "," << b[2] << "," << b[3] << "," << b[4]
                      << "," << b[5] << "\n";
        }
        for (const ReplayChange& c : r.changed) std::cout << "  " << describeChange(c, s.m.form1, ReplayWords{}) << "\n";
        if (!same && r.changed.empty()) std::cout << "  the settings read, the draws read and the version are the same\n";
        if (r.olderLine() && !r.changed.empty())
            std::cout << "  (saved by an older version: it names no single setting and no single draw)\n";
    }
    return same ? 0 : 1;
}

}  // namespace

int runGenerateCommand(const Arguments& a) {
    std::optional<std::uint32_t> seed;
    if (auto v = a.value("seed")) {
        std::uint32_t n = 0;
        auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
        if (v->empty() || ec != std::errc() || p != v->data() + v->size())
            throw UsageError("--seed: a whole number 0..4294967295 expected, got \"" + *v + "\"");
        seed = n;
    }
    std::vector<std::string> sets = a.values("set");
    if (auto rows = a.value("rows")) {
        int n = 0;
        auto [p, ec] = std::from_chars(rows->data(), rows->data() + rows->size(), n);
        if (rows->empty() || ec != std::errc() || p != rows->data() + rows->size() || n < 2 || n > 12 || n % 2)
            throw UsageError("--rows: 2, 4, 6, 8, 10 or 12 expected, got \"" + *rows + "\"");
        sets.push_back("UpDown8=" + *rows);
    }
    const auto saveTo = a.value("save");
    const auto replay = a.value("replay");
    if (replay && (seed || a.value("date") || saveTo))
        throw UsageError("--replay takes the seed and the date from the tip file; no --seed, --date or --save");
    // A replay: the rows and the provenance line of a saved tip file.
    TipSheetTexts savedRows{};
    std::optional<TipProvenance> saved;
    if (replay) {
        std::vector<std::string> lines;
        try {
            lines = readTextLines(*replay);
        } catch (const std::exception& e) {
            throw Failure(std::string("generate --replay: ") + e.what());
        }
        savedRows = parseTipLines(lines);
        saved = findProvenance(lines);
        if (!saved)
            throw Failure("generate --replay: " + *replay +
                          " has no line \"#quintaro seed=...\": it was not saved after a calculation");
        seed = saved->seed;
    }

    Session s(a);
    MainForm& m = s.m;
    applySettings(m, sets);
    if (saved) {
        const double d = parseIso(saved->date).value_or(0);
        if (!(d > 0) || !MainForm::setPickerDate(m.DateTimePicker1, d))
            throw Failure("generate --replay: the date \"" + saved->date + "\" of the tip file cannot be chosen");
    }
    if (auto v = a.value("date")) {
        const double d = dateOption("--date", *v);
        if (!MainForm::setPickerDate(m.DateTimePicker1, d))
            throw UsageError("--date: " + *v + " is before the first draw day " + formatIso(m.DateTimePicker1.minDate));
    }
    // The list review would wait for a person: its rows are taken as they are.
    s.host.modalAnswers["Form6"] = ModalResult::Ok;
    if (!seed) seed = m.random.seed();   // the start-up seeded it from the clock
    m.random.setSeed(*seed);
    // A calculation that cannot compute fails the command with its reason
    // (once, as the failure) instead of printing rows of zeros.
    m.tipRefusalBox = false;
    s.run([&] { m.Label28Click(); });
    if (!m.tipRefusal.empty()) throw Failure("generate: " + m.tipRefusal);

    std::array<std::array<int, 6>, 12> rows{};
    for (int r = 1; r <= kSheetRowCount; ++r) {
        SheetRow row = sheetRow(m.form1, r);
        for (int k = 0; k < kRowFields; ++k)
            rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(k)] =
                wholeNumber(row.fields[static_cast<std::size_t>(k)]->text).value_or(0);
    }
    const std::string status = m.StatusBar1.panels.size() > 1 ? m.StatusBar1.panels[1] : "";
    TZiehung current;
    current.Datum = m.Datum1;
    for (int i = 0; i < 8; ++i) current.Zahlen[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(m.Zahl[static_cast<std::size_t>(i) + 1]);

    if (saved) return replayReport(s, *saved, savedRows, m.sheetProvenance);
    if (saveTo) {
        try {
            writeTipFile(*saveTo, sheetTexts(m), m.sheetProvenance ? &*m.sheetProvenance : nullptr);
        } catch (const FileError& e) {
            throw Failure(std::string("generate: ") + e.what());
        }
    }

    if (s.json) {
        JsonWriter w;
        w.beginObject().key("rows").beginArray();
        for (const auto& row : rows) {
            w.beginArray();
            for (int n : row) w.value(n);
            w.endArray();
        }
        w.endArray()
            .field("status", status)
            .field("candidates", m.tipCandidates)
            .field("seed", *seed)
            .key("draw");
        if (m.Datum1 > 0) writeDraw(w, current);
        else w.null();
        w.endObject();
        std::cout << w.str();
        return 0;
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        char line[64];
        const auto& x = rows[r];
        std::snprintf(line, sizeof line, "%2zu.  %2d %2d %2d %2d %2d %2d\n", r + 1, x[0], x[1], x[2], x[3], x[4], x[5]);
        std::cout << line;
    }
    std::cout << "Status: " << status << '\n'
              << "Candidates: " << m.tipCandidates << '\n'
              << "Seed: " << *seed << '\n'
              << "Draw: " << (m.Datum1 > 0 ? drawText(current) : std::string("none")) << '\n';
    if (saveTo) std::cout << "Saved: " << *saveTo << '\n';
    return 0;
}

}  // namespace quintaro::cli
