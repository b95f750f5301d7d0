#pragma once

// Where computed tips come from: the seed the calculation started with, a
// hash of the settings it read, the chosen draw date, the newest draw of the
// history and the program's version. Saved as a thirteenth line of a tip
// file ("#quintaro seed=... settings=... date=... newest=... version=..."),
// which loaders of twelve lines never read, so that the same rows can be
// computed again and any difference named.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quintaro {

class MainForm;

struct TipProvenance {
    std::uint32_t seed = 0;
    std::string settings;   // 16 hex digits
    std::string date;       // DateTimePicker1, YYYY-MM-DD
    std::string newest;     // the newest draw of the history, YYYY-MM-DD ("none" without draws)
    std::string version;
    bool operator==(const TipProvenance&) const = default;
};

// The program's version, as saved.
const char* programVersion();

// The line without its line break.
std::string provenanceLine(const TipProvenance& p);
// The first line of `lines` that starts with "#quintaro "; nullopt when there
// is none or its seed is no number.
std::optional<TipProvenance> findProvenance(const std::vector<std::string>& lines);

// What the calculation of `m` reads: the check boxes and spinners of the
// "Berechnung" tabs and the row count, the start of the analysis window, and
// the locked rows with their numbers, hashed (FNV-1a, 64 bits).
std::string calculationSettingsHash(MainForm& m);
// The provenance of a calculation that starts now on `m` with `seed`.
TipProvenance provenanceOf(MainForm& m, std::uint32_t seed);

}  // namespace quintaro
