#pragma once
// Tip files (".klt"): one line per row of the tip sheet, the six field texts
// joined by "," (no blanks), Windows-1252, CR LF. The manual save writes all
// twelve rows; the hand-off save only the filled ones. The reader takes a line
// whose sixth field is followed by ":" and more text, and ignores that part.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "tips/Provenance.h"

namespace quintaro {

using TipRowTexts = std::array<std::string, 6>;
using TipSheetTexts = std::array<TipRowTexts, 12>;

// One line as the loader splits it: fields 1 to 5 each end at the next ","
// (a line without one more "," gives an empty field and stays as it is);
// field 6 is the rest up to its first ":". So "1,2,3" gives 1, 2, "", "", "", 3.
TipRowTexts parseTipLine(std::string_view line);

// Lines 1 to 12 as the twelve rows; missing lines give empty rows, lines
// after the twelfth are not read.
TipSheetTexts parseTipLines(const std::vector<std::string>& lines);

// The file's bytes: one line per row given, Windows-1252, CR LF.
std::string formatTipFile(const std::vector<TipRowTexts>& rows);
// The manual save: all twelve rows, an empty one as ",,,,,".
std::string formatTipFile(const TipSheetTexts& sheet);
// The twelve rows and, when given, the provenance line of the calculation
// that made them as a thirteenth line.
std::string formatTipFile(const TipSheetTexts& sheet, const TipProvenance* provenance);
// The hand-off save: only the tips (rows of six numbers 1..90), in order.
std::string formatFilledTipRows(const TipSheetTexts& sheet);

// Reads a tip file (Windows-1252 unless marked otherwise). Throws FileError.
TipSheetTexts readTipFile(const std::string& path);
// Writes all twelve rows through writeFileAtomically. Throws FileError.
void writeTipFile(const std::string& path, const TipSheetTexts& sheet, const TipProvenance* provenance = nullptr);

}  // namespace quintaro
