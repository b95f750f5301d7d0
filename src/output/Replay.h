#pragma once

// Computing saved tips again: a tip file saved after a calculation carries
// its provenance line; the same seed, date and settings give the same rows.
// What differs (rows, settings, history, version) is named.

#include <optional>
#include <string>
#include <vector>

#include "app/Progress.h"
#include "app/SideRun.h"
#include "output/TipFile.h"
#include "tips/Provenance.h"

namespace quintaro {

struct ReplayChange {
    std::string what;   // "settings", "history", "version"
    std::string saved, now;
};

struct ReplayResult {
    TipProvenance saved;
    TipSheetTexts savedRows, rows;
    std::vector<int> differingRows;   // 1..12
    std::vector<ReplayChange> changed;
    bool same() const { return differingRows.empty(); }
};

// Compares the rows computed again (with the provenance of that calculation)
// with the saved ones.
ReplayResult compareReplay(const TipProvenance& saved, const TipSheetTexts& savedRows, const TipSheetTexts& rows,
                           const std::optional<TipProvenance>& now);

// Why a tip file cannot be computed again.
struct ReplayRefused : std::runtime_error {
    enum class Why { NoProvenance, BadDate, Refused } why;
    ReplayRefused(Why w, const std::string& text) : std::runtime_error(text), why(w) {}
};

// Computes the rows of a saved tip file (its lines as read) again apart from
// the window: the window's settings and locked rows, the file's seed and
// date. Throws ReplayRefused when the file has no provenance line, its date
// cannot be chosen, or the calculation refuses (with its reason).
ReplayResult replayTipFile(const WindowSnapshot& window, const std::vector<std::string>& lines);

}  // namespace quintaro
