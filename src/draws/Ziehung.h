#pragma once
// One draw as the draw file stores it: 24 bytes, little-endian, no header.
//   0  double   Datum          day count since 30 December 1899
//   8  6 bytes  Zahlen[1..6]   main numbers in the order they arrived
//  14  byte     Zahlen[7]      Jolly
//  15  byte     Zahlen[8]      SuperStar, 0 = none
//  16  6 bytes  Super6Ziffern  legacy digits, written as 0
//  22  2 bytes  padding, written as 0
// Zahlen is 0-based here: Zahlen[0] is the first main number, Zahlen[6] the
// Jolly, Zahlen[7] the SuperStar.

#include <array>
#include <cstdint>

namespace quintaro {

struct TZiehung {
    double Datum = 0;
    std::array<std::uint8_t, 8> Zahlen{};
    std::array<std::uint8_t, 6> Super6Ziffern{};

    static constexpr std::size_t kSize = 24;

    std::array<unsigned char, kSize> toBytes() const;
    static TZiehung fromBytes(const unsigned char* p);

    int jolly() const { return Zahlen[6]; }
    int superStar() const { return Zahlen[7]; }
    int crossSum() const {
        int s = 0;
        for (int i = 0; i < 6; ++i) s += Zahlen[i];
        return s;
    }
    bool operator==(const TZiehung&) const = default;
};

}  // namespace quintaro
