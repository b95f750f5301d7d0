#pragma once
// A main window over a draw file of its own, for the tip calculation tests.

#include <array>
#include <string>
#include <vector>

#include "app/AtomicFile.h"
#include "app/MainForm.h"
#include "draws/DrawCsv.h"
#include "draws/DrawFile.h"
#include "stats/StatsFixtures.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"
#include "tips/Sheet.h"

namespace quintaro::test {

// The shipped history (some thousands of draws, ascending).
inline const std::vector<TZiehung>& realHistory() {
    static const std::vector<TZiehung> h = parseDrawCsv(readWholeFile(QUINTARO_DATA_DIR "/draws-6of90.csv")).draws;
    return h;
}

struct TipWindow {
    TempDir dir;
    ScriptedHost host;
    MainForm m{host};

    explicit TipWindow(const std::vector<TZiehung>& draws) {
        m.Home = dir.str();
        m.Memo2 = numberedMessages();
        m.sortieren = true;
        writeDraws(draws);
        if (!draws.empty()) {
            m.DateTimePicker1.date = draws.back().Datum;
            m.DateTimePicker2.date = draws.front().Datum;
        }
    }
    void writeDraws(const std::vector<TZiehung>& draws) {
        writeFileAtomically(m.drawFilePath(), DrawFile::serialize(draws));
    }
    Control& c(const std::string& name) { return m.form1[name]; }
    void check(const std::string& name, bool on) { c(name).checked = on; }
    // A spinner and the edit that shows it.
    void spin(const std::string& name, int position) {
        Control& u = c(name);
        u.position = position;
        if (Control* e = m.form1.find(u.associate)) e->text = std::to_string(position);
    }
    SheetRow row(int r) { return sheetRow(m.form1, r); }
    std::array<std::string, 6> texts(int r) { return row(r).texts(); }
    void fill(int r, const std::array<int, 6>& v) {
        for (int i = 0; i < 6; ++i) row(r).fields[i]->text = std::to_string(v[i]);
    }
    void lock(int r) { row(r).label->fontColour = Colour::Red; }
    std::array<int, 6> numbers(int r) {
        std::array<int, 6> v{};
        for (int i = 0; i < 6; ++i) v[i] = wholeNumber(row(r).fields[i]->text).value_or(-1);
        return v;
    }
    bool press() { return m.dispatch("Form1", "BitBtn4", Event::Click); }
};

// Draws on consecutive days from `day0`, all eight numbers given.
inline std::vector<TZiehung> drawsFrom(double day0, const std::vector<std::array<int, 8>>& numbers) {
    std::vector<TZiehung> v;
    for (std::size_t i = 0; i < numbers.size(); ++i) v.push_back(draw(day0 + static_cast<double>(i), numbers[i]));
    return v;
}

}  // namespace quintaro::test
