#pragma once

// How much each row-only test of the tip calculation leaves: the number of
// all possible rows (six of 1..90, 622,614,630) that pass it and that pass
// all of them together, counted exactly; and how many real draws of the
// analysis window would have passed them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Progress.h"
#include "draws/Ziehung.h"

namespace quintaro {

class MainForm;

// The tests that look at the row alone, in the order they are reported.
enum class RowOnlyTest { CrossSum, NoRuns, ForcedPair, Primes, Even, Odd, LastDraw, SecondLastDraw, ThirdLastDraw };
inline constexpr int kRowOnlyTestCount = 9;
// "crossSum", "noRuns", "forcedPair", "primes", "even", "odd", "lastDraw",
// "secondLastDraw", "thirdLastDraw".
const char* rowOnlyTestName(RowOnlyTest t);

struct ConstraintSettings {
    int numbers = 90;                    // the game's numbers (smaller in tests)
    int crossMin = 50, crossMax = 450;   // always applied
    bool noRuns = true;                  // CheckBox18: no three consecutive numbers
    bool forcedPair = false;             // CheckBox8: at least two consecutive numbers
    bool primesOn = false, evenOn = false, oddOn = false;
    int primesMin = 2, evenMin = 2, oddMin = 2;
    // The last, second-last and third-last draw: switched on, the most of
    // their numbers a row may hold, and the numbers counted (distinct).
    std::array<bool, 3> drawOn{true, true, true};
    std::array<int, 3> drawMax{0, 1, 2};
    std::array<std::vector<int>, 3> drawNumbers{};

    bool on(RowOnlyTest t) const;
};

struct ConstraintCounts {
    std::uint64_t total = 0;                                  // all rows
    std::array<std::uint64_t, kRowOnlyTestCount> passing{};   // each test alone
    std::uint64_t passingAll = 0;                             // every test that is on
};

// Exact counts over all rows of six different numbers 1..numbers. `progress`
// may stop it (Stopped).
ConstraintCounts countPassingRows(const ConstraintSettings& s, const Progress& progress = {});

// Whether a sorted row of six different numbers passes one test.
bool rowPasses(const ConstraintSettings& s, const std::array<int, 6>& row, RowOnlyTest t);

// The settings as the calculation reads them from the "Berechnung" tabs, with
// the three recent draws of the chosen date (a limit of 0 keeps every one of
// the draw's eight numbers out, as the number list does; a higher limit counts
// the six main numbers, and the Jolly and SuperStar when CheckBox17 is on).
// Moves the current draw and puts it back.
ConstraintSettings constraintSettingsOf(MainForm& m);

// The past draws of the analysis window (DateTimePicker2 < date <=
// DateTimePicker1): each draw's six main numbers taken as a row, the recent
// draws being the three draws before it in the file.
struct PastDrawShares {
    int window = 0;                                  // draws looked at
    std::array<int, kRowOnlyTestCount> passing{};   // each test alone
    int passingAll = 0;
};
PastDrawShares pastDrawShares(const ConstraintSettings& s, const std::vector<TZiehung>& draws, double after,
                              double upTo, bool jollySuper);

}  // namespace quintaro
