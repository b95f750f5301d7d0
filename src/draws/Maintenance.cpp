// Manual entry and deletion of draws on the "Datenbank" tab. Both keep the
// file in ascending date order; every rewrite goes through a temporary file
// that is written, flushed and renamed over the draw file, so the history is
// never only in the temporary file.

#include <algorithm>
#include <charconv>

#include "app/MainForm.h"

namespace quintaro {

namespace {

// 4 June 1986: stored draws before it that fall on a Wednesday are dropped
// whenever the entry rewrites the file.
const double kWednesdayRuleEnd = encodeDate(1986, 6, 4);

bool droppedByWednesdayRule(double day) { return day < kWednesdayRuleEnd && weekday(day) == 3; }

// The value of an entry field: its edit's text when that is a whole number
// within the spinner's range, else the spinner's position (what the spin box
// shows).
int fieldValue(const Control& edit, const Control& upDown) {
    std::string t = edit.text;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    while (!t.empty() && t.front() == ' ') t.erase(0, 1);
    int v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (!t.empty() && ec == std::errc() && p == t.data() + t.size() && v >= upDown.min && v <= upDown.max) return v;
    return std::clamp(upDown.position, upDown.min, upDown.max);
}

}  // namespace

void MainForm::storeEnteredDraw(const TZiehung& neu) {
    // The dialog may have stood open for a while: the file is read again under
    // the lock, so that a change another program made meanwhile is kept.
    DrawFileLock lock(drawFilePath());
    const std::vector<TZiehung> draws = readDraws();
    if (draws.empty() || neu.Datum > wholeDay(draws.back().Datum)) {
        noteDrawWrite(DrawFile::append(drawFilePath(), neu));
        return;
    }
    std::vector<TZiehung> out;
    out.reserve(draws.size() + 1);
    bool written = false;
    for (const auto& r : draws) {
        const double d = wholeDay(r.Datum);
        if (droppedByWednesdayRule(d)) continue;
        if (d >= neu.Datum && !written) {
            out.push_back(neu);
            written = true;
        }
        if (d != neu.Datum) out.push_back(r);
    }
    // Every later record may have been one the Wednesday rule dropped; the new
    // draw still belongs into the file.
    if (!written) out.push_back(neu);
    noteDrawWrite(DrawFile::rewrite(drawFilePath(), out));
}

void MainForm::BitBtn8Click() {
    const std::vector<TZiehung> shown = readDraws();
    const double wanted = wholeDay(DateTimePicker1.date);

    // The draw of the picker's date, or the last draw of the file.
    const TZiehung* located = nullptr;
    for (const auto& z : shown) {
        located = &z;
        if (wholeDay(z.Datum) == wanted) break;
    }
    // An empty file has nothing to preset from: today's date, empty edits
    // (their spinners at the lowest value).
    aktDatum = located ? located->Datum : today();

    form3["DateTimePicker1"].date = wholeDay(aktDatum);
    for (int i = 1; i <= 8; ++i) {
        Control& up = form3["UpDown" + std::to_string(i)];
        Control& edit = form3["Edit" + std::to_string(i)];
        up.max = 90;
        up.min = i == 8 ? 0 : 1;
        if (located) {
            up.position = located->Zahlen[static_cast<std::size_t>(i - 1)];
            edit.text = std::to_string(up.position);
        } else {
            up.position = up.min;
            edit.text.clear();
        }
    }

    if (host().showModal("Form3") == ModalResult::Ok) {
        TZiehung neu;
        neu.Datum = wholeDay(form3["DateTimePicker1"].date);
        for (int i = 1; i <= 8; ++i)
            neu.Zahlen[static_cast<std::size_t>(i - 1)] = static_cast<std::uint8_t>(
                fieldValue(form3["Edit" + std::to_string(i)], form3["UpDown" + std::to_string(i)]));
        // Main numbers ascending; the Jolly and the SuperStar keep their places.
        for (std::size_t i = 0; i < 6; ++i)
            for (std::size_t j = i; j < 6; ++j)
                if (neu.Zahlen[j] < neu.Zahlen[i]) std::swap(neu.Zahlen[i], neu.Zahlen[j]);

        if (neu.Datum > today())
            host().messageBox(messageText(63, {formatDdMmYyyy(neu.Datum)}), "Quintaro", Buttons::Ok);
        else
            storeEnteredDraw(neu);
    }

    setPickerDate(DateTimePicker1, wholeDay(aktDatum));
    SpeedButton5Click();
}

void MainForm::BitBtn4Click() {
    host().setBusyCursor(true);
    struct NormalCursor {
        Host& h;
        ~NormalCursor() { h.setBusyCursor(false); }
    } normal{host()};

    DrawFileLock lock(drawFilePath());
    const std::vector<TZiehung> draws = readDraws();
    std::vector<TZiehung> kept;
    kept.reserve(draws.size());
    for (const auto& r : draws)
        if (wholeDay(r.Datum) != wholeDay(Datum1)) kept.push_back(r);
    noteDrawWrite(DrawFile::rewrite(drawFilePath(), kept));

    host().setBusyCursor(false);
    SpeedButton5Click();
}

}  // namespace quintaro
