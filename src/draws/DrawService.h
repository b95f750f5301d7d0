#pragma once
// Reading the draw service's answer: one line per draw, "id,n1,n2,n3,n4,n5,n6,
// jolly,superstar;" with anything after the semicolon ignored.

#include <array>
#include <string>
#include <vector>

namespace quintaro {

struct ServiceLine {
    bool ok = false;
    // Six main numbers in the order received, then the Jolly and the SuperStar.
    std::array<int, 8> numbers{};
    // What is left of the line where reading stopped: the first field is
    // dropped, then every field read whole; on a failure the rest starts with
    // the field that could not be read. A line without comma stays whole.
    std::string rest;
};

// A missing terminator, a field that is no whole number, or a value outside the
// record's ranges (main numbers and Jolly 1..90, SuperStar 0..90) make the line
// unreadable: a value that does not fit would be stored as garbage.
ServiceLine parseServiceLine(const std::string& line);

// More draw lines than this in one day's answer make the answer unreadable:
// the service sends one draw per day, so such an answer is not one of its own.
inline constexpr int kMaxDrawLinesPerDay = 10;

// One day's answer, line by line, as the update takes it.
struct ServiceAnswer {
    // The numbers of the draw lines before the first line that cannot be read.
    std::vector<std::array<int, 8>> draws;
    bool unreadable = false;   // a line could not be read (see `rest`)
    std::string rest;          // what is left of that line
    // More than kMaxDrawLinesPerDay readable draw lines: nothing is taken.
    bool tooMany = false;
    bool ok() const { return !unreadable && !tooMany; }
};
ServiceAnswer readServiceAnswer(const std::vector<std::string>& lines);

// The message line marker of the draw service.
inline constexpr const char* kMessageMarker = "Mitteilung:";

}  // namespace quintaro
