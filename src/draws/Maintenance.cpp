// Manual entry and deletion of draws on the "Datenbank" tab. Both keep the
// file in ascending date order; every rewrite goes through a temporary file
// that is written, flushed and renamed over the draw file, so the history is
// never only in the temporary file.

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "app/MainForm.h"
#include "app/MessageLines.h"
#include "draws/DrawLine.h"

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

// The first main number entered twice, as "number, field, field" (fields
// counted from 1), or nothing when all six differ.
std::optional<std::array<int, 3>> repeatedMainNumber(Form& form3) {
    std::array<int, 6> v{};
    for (int i = 0; i < 6; ++i)
        v[i] = fieldValue(form3["Edit" + std::to_string(i + 1)], form3["UpDown" + std::to_string(i + 1)]);
    for (int i = 0; i < 6; ++i)
        for (int j = i + 1; j < 6; ++j)
            if (v[i] == v[j]) return std::array<int, 3>{v[i], i + 1, j + 1};
    return std::nullopt;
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
    const std::vector<TZiehung> draws = readDraws();
    const double wanted = wholeDay(DateTimePicker1.date);

    // The draw of the picker's date, or the last draw of the file.
    const TZiehung* located = nullptr;
    for (const auto& z : draws) {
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

    // A draw holds six different main numbers: the dialog comes back with
    // the entries as they were until they are, or until it is left without OK.
    // The dialog's title is a text of the message table, and so is that of
    // its box below.
    form3.self().caption = messageOr(Memo2, kTextEntryTitle, "Zahlen der Ziehung eingeben");
    bool ok = host().showModal("Form3") == ModalResult::Ok;
    while (ok) {
        const auto twice = repeatedMainNumber(form3);
        if (!twice) break;
        host().messageBox(fillIn(Memo2[114], {std::to_string((*twice)[0]), std::to_string((*twice)[1]),
                                                   std::to_string((*twice)[2])}),
                          form3.self().caption, Buttons::Ok);
        ok = host().showModal("Form3") == ModalResult::Ok;
    }
    double shown = aktDatum;
    if (ok) {
        TZiehung neu;
        neu.Datum = wholeDay(form3["DateTimePicker1"].date);
        for (int i = 1; i <= 8; ++i)
            neu.Zahlen[static_cast<std::size_t>(i - 1)] = static_cast<std::uint8_t>(
                fieldValue(form3["Edit" + std::to_string(i)], form3["UpDown" + std::to_string(i)]));
        // Main numbers ascending; the Jolly and the SuperStar keep their places.
        for (std::size_t i = 0; i < 6; ++i)
            for (std::size_t j = i; j < 6; ++j)
                if (neu.Zahlen[j] < neu.Zahlen[i]) std::swap(neu.Zahlen[i], neu.Zahlen[j]);

        if (neu.Datum > today()) {
            host().messageBox(messageText(63, {formatDdMmYyyy(neu.Datum)}), "Quintaro", Buttons::Ok);
        } else {
            storeEnteredDraw(neu);
            shown = neu.Datum;   // the entered draw is the one shown afterwards
        }
    }

    setPickerDate(DateTimePicker1, wholeDay(shown));
    SpeedButton5Click();
}

void MainForm::BitBtn4Click() {
    // Asks first, naming the draw; Enter keeps it.
    const std::vector<TZiehung> before = readDraws();
    const bool stored = std::any_of(before.begin(), before.end(),
                                    [&](const TZiehung& r) { return wholeDay(r.Datum) == wholeDay(Datum1); });
    if (stored) {
        TZiehung current;
        current.Datum = Datum1;
        for (int i = 1; i <= 8; ++i) current.Zahlen[static_cast<std::size_t>(i - 1)] = static_cast<std::uint8_t>(Zahl[i]);
        std::string line;   // the draw line with single blanks
        for (char c : drawLine(current))
            if (c != ' ' || (!line.empty() && line.back() != ' ')) line += c;
        if (host().messageBox(fillIn(Memo2[112], {line}), Memo2[113], Buttons::YesNoDefaultNo) !=
            ModalResult::Yes)
            return;
    }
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
