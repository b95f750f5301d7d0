#include "output/Replay.h"

#include "draws/Dates.h"

namespace quintaro {

ReplayResult compareReplay(const TipProvenance& saved, const TipSheetTexts& savedRows, const TipSheetTexts& rows,
                           const std::optional<TipProvenance>& now) {
    ReplayResult r;
    r.saved = saved;
    r.savedRows = savedRows;
    r.rows = rows;
    for (int k = 0; k < kSheetRowCount; ++k)
        if (rows[static_cast<std::size_t>(k)] != savedRows[static_cast<std::size_t>(k)]) r.differingRows.push_back(k + 1);
    if (now) {
        if (now->settings != saved.settings) r.changed.push_back({"settings", saved.settings, now->settings});
        if (now->newest != saved.newest) r.changed.push_back({"history", saved.newest, now->newest});
        if (now->version != saved.version) r.changed.push_back({"version", saved.version, now->version});
    }
    return r;
}

ReplayResult replayTipFile(const WindowSnapshot& window, const std::vector<std::string>& lines) {
    const std::optional<TipProvenance> saved = findProvenance(lines);
    if (!saved)
        throw ReplayRefused(ReplayRefused::Why::NoProvenance,
                            "no line \"#quintaro seed=...\": it was not saved after a calculation");
    const TipSheetTexts savedRows = parseTipLines(lines);

    SideRun side(window, std::to_string(saved->seed), {});
    MainForm& m = side.form();
    const double d = parseIso(saved->date).value_or(0);
    if (!(d > 0) || !MainForm::setPickerDate(m.DateTimePicker1, d))
        throw ReplayRefused(ReplayRefused::Why::BadDate, "the date \"" + saved->date + "\" cannot be chosen");
    m.random.setSeed(saved->seed);
    m.tipRefusalBox = false;
    m.Label28Click();
    if (!m.tipRefusal.empty()) throw ReplayRefused(ReplayRefused::Why::Refused, m.tipRefusal);

    TipSheetTexts rows;
    for (int r = 1; r <= kSheetRowCount; ++r) rows[static_cast<std::size_t>(r - 1)] = sheetRow(m.form1, r).texts();
    return compareReplay(*saved, savedRows, rows, m.sheetProvenance);
}

}  // namespace quintaro
