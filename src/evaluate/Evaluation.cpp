// Hit test, sheet evaluation and the seek to a date.

#include <charconv>

#include "app/AtomicFile.h"
#include "app/MainForm.h"

namespace quintaro {

namespace {
bool toInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

void MainForm::Zettelcheck(const std::array<std::string, 6>& texts) {
    Gewinn = 0;
    Zusatz = false;
    Super = false;
    Treffer.fill(0);
    int v[6];
    // A text that is no whole number ends the comparison where it stands.
    for (int j = 1; j <= 6; ++j)
        for (int k = 0; k < 6; ++k) {
            if (!toInt(texts[k], v[k])) return;
            if (v[k] == Zahl[j]) {
                Treffer[k + 1] = 1;
                ++Gewinn;
            }
        }
    for (int k = 0; k < 6; ++k)
        if (v[k] == Zahl[7]) {
            Treffer[k + 1] = 2;
            Zusatz = true;
        }
    for (int k = 0; k < 6; ++k)
        if (v[k] == Zahl[8]) {
            Treffer[k + 1] = 2;
            Super = true;
        }
}

void MainForm::Komplettcheck() {
    for (auto& s : Statistik) s = {0, 0};
    if (!sortieren) return;
}

void MainForm::SpeedButton5Click() {
    if (!fileExists(drawFilePath())) {
        host().messageBox("Lesen Sie zuerst die Daten der Ziehungen ein", "Quintaro", Buttons::Ok);
        DrawFile::createIfMissing(drawFilePath());
        return;
    }
    aktDatum = wholeDay(DateTimePicker1.date);
    std::vector<TZiehung> draws = readDraws();
    if (!draws.empty()) {
        std::size_t i = 0;
        while (i + 1 < draws.size() && draws[i].Datum < aktDatum) ++i;
        Position = static_cast<std::int32_t>(i);
        showDraw(draws[i]);
    }
    Label35.caption = Label29.caption;
    Komplettcheck();
}

void registerEvaluateHandlers(MainForm& f) {
    f.bind("Form1", "SpeedButton5", Event::Click, [](MainForm& m, Control&) { m.SpeedButton5Click(); });
}

}  // namespace quintaro
