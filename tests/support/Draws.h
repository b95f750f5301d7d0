#pragma once
// A draw record for test fixtures: date and the eight numbers (six main
// numbers, Jolly, SuperStar).

#include <array>
#include <cstdint>

#include "draws/Ziehung.h"

namespace quintaro::test {

inline TZiehung draw(double day, std::array<int, 8> n) {
    TZiehung z;
    z.Datum = day;
    for (std::size_t i = 0; i < 8; ++i) z.Zahlen[i] = static_cast<std::uint8_t>(n[i]);
    return z;
}

}  // namespace quintaro::test
