#pragma once
// Reading the draw service's answer: one line per draw, "id,n1,n2,n3,n4,n5,n6,
// jolly,superstar;" with anything after the semicolon ignored.

#include <array>
#include <string>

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

// The message line marker of the draw service.
inline constexpr const char* kMessageMarker = "Mitteilung:";

}  // namespace quintaro
