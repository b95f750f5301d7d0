#pragma once

// Computing saved tips again: a tip file saved after a calculation carries
// its provenance line; the same seed, date, settings and draws give the same
// rows. What differs is named: each setting the calculation reads with its
// saved and its present value, the first draw it reads that differs, the
// version. A line of an older version names what it can (a hash of the
// settings, the newest draw).

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/MessageTable.h"
#include "app/Progress.h"
#include "app/SideRun.h"
#include "draws/Dates.h"
#include "draws/DrawFingerprint.h"
#include "output/TipFile.h"
#include "tips/Provenance.h"

namespace quintaro {

class Form;

struct ReplayChange {
    // "setting" (`name` a control), "lockedRow" (`name` the row's number),
    // "history" (`draw` the first draw read that differs; for an older line
    // `saved`/`now` are the newest draws), "settings" (an older line: the
    // hashes), "version".
    std::string what;
    std::string name;
    std::string saved, now;   // as in the line; "" for a row not locked
    std::optional<DrawDifference> draw;
};

struct ReplayResult {
    TipProvenance saved;
    TipSheetTexts savedRows, rows;
    std::vector<int> differingRows;   // 1..12
    std::vector<ReplayChange> changed;
    bool same() const { return differingRows.empty(); }
    // Saved by an older version: no single setting, no draw can be named.
    bool olderLine() const { return !saved.read || !saved.draws; }
};

// Compares the rows computed again (with the provenance of that calculation
// and the draws it had) with the saved ones.
ReplayResult compareReplay(const TipProvenance& saved, const TipSheetTexts& savedRows, const TipSheetTexts& rows,
                           const std::optional<TipProvenance>& now, const std::vector<TZiehung>& draws);

// The words a change is told in; the defaults are the command line's.
struct ReplayWords {
    std::string changed = "%1: saved %2, now %3";
    std::string on = "on", off = "off", notLocked = "not locked";
    std::string lockedRow = "locked row %1";
    std::string windowStart = "start of the analysis window (DateTimePicker2)";
    std::string drawChanged = "draw of %1: saved %2, now %3";
    std::string drawDeleted = "draw of %1 deleted: %2";
    std::string drawAdded = "draw of %1 added: %2";
    std::string drawsDiffer = "the draws from %1 to %2 differ: saved %3, now %4";
    std::string settings = "settings", history = "newest draw", version = "version";
    std::string summary = "seed %1, date %2, version %3, %4 draws read from %5";
    std::string (*date)(double) = formatIso;
};
// The window's words, from the message table (German where it has none).
ReplayWords replayWords(const MessageTable& t);

// One change as a sentence; captions come from `form1`.
std::string describeChange(const ReplayChange& c, Form& form1, const ReplayWords& w);
// Where the rows of a calculation come from, in one sentence.
std::string provenanceSummary(const TipProvenance& p, const ReplayWords& w);
// A draw for people: "5 17 23 41 66 80, Jolly 9, SuperStar 33".
std::string drawNumbersText(const TZiehung& z);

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
