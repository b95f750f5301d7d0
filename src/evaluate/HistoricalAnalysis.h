#pragma once
// The two replays of the draw history on the "Datenbank" tab: the back-test of
// the tip settings ("Test.txt") and the draw-repetition count ("Test.rtf").

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quintaro {

// Hit table of the back-test: [hits 0..6][0 without Jolly, 1 with Jolly]
// [0 Saturday/Sunday, 1 any other day].
using BackTestTable = std::array<std::array<std::array<std::int64_t, 2>, 2>, 7>;

// What the last back-test found, besides its report.
struct BackTestResult {
    BackTestTable table{};
    std::int64_t steps = 0;
    std::string report;   // the file written; empty when the run failed
};

// A comparison of the draw-repetition count that reached the threshold: the
// draw taken as the tip, the earlier draw it was compared with, the hits.
struct RepetitionQuestion {
    double date = 0;
    double compared = 0;
    int hits = 0;
};
// Histograms [0 earlier draws, 1..3 the following draws][hits 0..6].
using RepetitionCounts = std::array<std::array<std::int64_t, 7>, 4>;
struct RepetitionResult {
    RepetitionCounts H{};
    std::vector<RepetitionQuestion> questions;
    std::string report;   // the file written; empty when the count was ended or failed
};

// The report lines: the heading, two lines per hit count 0..5 and one for 6,
// an empty line and the step count after `stepsLabel`.
std::vector<std::string> backTestReport(const std::string& heading, const BackTestTable& table,
                                        const std::string& stepsLabel, std::int64_t steps);

// Lines (UTF-8) as a minimal rich-text document with the ANSI code page
// Windows-1252: one paragraph per line; backslash and braces escaped, letters
// of that code page above 127 written as \'hh, every other letter as \uN
// (UTF-16, N signed) so that no language loses a letter.
std::string richTextDocument(const std::vector<std::string>& lines);

}  // namespace quintaro
