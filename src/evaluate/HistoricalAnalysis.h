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
