#pragma once
// The dates, names and readable text of the tip output: the pure part of the
// save, the hand-off save and "Tipp.txt". The handlers live in TipOutput.cpp.

#include <string>
#include <vector>

#include "output/TipFile.h"

namespace quintaro {

// The date a tip file is named after: the selected draw day plus 3 after a
// Sunday or a Wednesday, plus 4 after a Saturday, else today.
double tipFileDate(double selectedDraw, double today);
// That date as "yyyymmdd.klt".
std::string tipFileName(double selectedDraw, double today);

// The draw day the readable text is headed with: the current draw plus 3
// after a Wednesday, else plus 4.
double tipTextDate(double datum1);

// The lines of "Tipp.txt": heading, 46 "~", an empty line, then one line per
// filled row (first field not empty) with its sheet number, `rowWord`
// (message 24), ": " and the six numbers "%2d" joined by three blanks.
// Throws std::invalid_argument when a filled row holds a text that is no
// whole number; nothing is written then.
std::vector<std::string> tipTextLines(const TipSheetTexts& sheet, double datum1,
                                      const std::string& rowWord);

}  // namespace quintaro
