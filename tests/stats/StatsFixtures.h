#pragma once
// Small draw histories and a message table whose line n reads "Mn", so that
// the captions show which lines they were built from.

#include <array>
#include <string>
#include <vector>

#include "app/MessageTable.h"
#include "draws/Ziehung.h"

namespace quintaro::test {

inline TZiehung draw(double day, std::array<int, 8> n) {
    TZiehung z;
    z.Datum = day;
    for (int i = 0; i < 8; ++i) z.Zahlen[i] = static_cast<std::uint8_t>(n[i]);
    return z;
}

inline MessageTable numberedMessages() {
    std::vector<std::string> lines;
    for (int i = 0; i < 60; ++i) lines.push_back("M" + std::to_string(i));
    MessageTable m;
    m.replace(lines);
    return m;
}

// Day numbers of the fixtures: the window runs from kStart to kEnd.
constexpr double kStart = 40000, kEnd = 40010;

}  // namespace quintaro::test
