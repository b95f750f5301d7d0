#pragma once

// Where computed tips come from: the seed the calculation started with, the
// settings it read with their values, a fingerprint of the draws it read,
// the chosen draw date and the program's version. Saved as a thirteenth line
// of a tip file, which loaders of twelve lines never read, so that the same
// rows can be computed again and any difference named:
//
//   #quintaro seed=S settings=HASH date=D newest=D version=V read=K:V,... draws=FINGERPRINT
//
// `settings` and `newest` are what older versions wrote and compare (a hash of
// every check box and spinner, the newest draw); they stay for them. `read`
// lists each setting the calculation reads, short-named (C14 = CheckBox14,
// U14 = UpDown14, W = DateTimePicker2, R3 = locked row 3 with its numbers
// "1.2.3.4.5.6"); `draws` is a DrawFingerprint of the draws it reads.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "draws/DrawFingerprint.h"
#include "draws/Ziehung.h"

namespace quintaro {

class Form;
class MainForm;

struct ReadSetting {
    std::string name;    // "CheckBox14", "UpDown14", "DateTimePicker2", or "Row3" for a locked row
    std::string value;   // "1"/"0", a position, a date yyyy-mm-dd, the locked row's numbers "1.2.3.4.5.6"
    bool operator==(const ReadSetting&) const = default;
};

struct TipProvenance {
    std::uint32_t seed = 0;
    std::string settings;   // 16 hex digits, as older versions compare it
    std::string date;       // DateTimePicker1, YYYY-MM-DD
    std::string newest;     // the newest draw of the history, YYYY-MM-DD ("none" without draws)
    std::string version;
    // Lines of older versions have neither.
    std::optional<std::vector<ReadSetting>> read;
    std::optional<DrawFingerprint> draws;
    bool operator==(const TipProvenance&) const = default;
};

// The program's version, as saved.
const char* programVersion();

// The line without its line break.
std::string provenanceLine(const TipProvenance& p);
// The first line of `lines` that starts with "#quintaro "; nullopt when there
// is none or its seed is no number. A `read` or `draws` field that cannot be
// read is left out, as in an older line.
std::optional<TipProvenance> findProvenance(const std::vector<std::string>& lines);

// Every check box and spinner numbered up to 40, the start of the analysis
// window and the locked rows, hashed (FNV-1a, 64 bits): the `settings` field.
std::string calculationSettingsHash(MainForm& m);

// The settings the calculation of `m` reads, in the order of the tabs: the
// check boxes of "Berechnung", a spinner only while the check box it belongs
// to is on, the budget, the row count and the cross-sum range, the start of
// the analysis window while a statistic or the history test is on, and the
// locked rows with their numbers.
std::vector<ReadSetting> calculationReadSettings(MainForm& m);

// How a person finds a read setting on the window: the captions that describe
// it (blank runs shown as " … "); empty for the window start and locked rows.
std::string readSettingCaption(Form& form1, const std::string& name);

// What decides which draws a calculation reads.
struct DrawReads {
    double date = 0;                      // DateTimePicker1
    std::optional<double> windowFirst;    // the first day of the statistics and the history test
    std::vector<int> recentDraws;         // Ziehzahl of each recent-hit test that is on
};
DrawReads drawReadsOf(MainForm& m);
// The days of the draws read: the current draw (the first on or after the
// date; with none, the newest, and then any later draw would be read: open),
// the two draws before it, the analysis window and the recent-hit windows,
// all of which end at the current draw.
DrawSpan readSpan(const std::vector<TZiehung>& draws, const DrawReads& reads);

// The provenance of a calculation that starts now on `m` with `seed`.
TipProvenance provenanceOf(MainForm& m, std::uint32_t seed);

}  // namespace quintaro
