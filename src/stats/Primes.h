#pragma once
// The primes of 1..90: they colour the number bars red and back the prime
// statistic and the row limit on primes.

#include <array>
#include <cstdint>

namespace quintaro {

constexpr bool isPrime(int n) {
    if (n < 2) return false;
    for (int d = 2; d * d <= n; ++d)
        if (n % d == 0) return false;
    return true;
}

// Prime flags of every byte value (none above 90 is counted as a prime of
// the game), computed at compile time for the per-draw counts.
inline constexpr std::array<bool, 256> kPrimeByte = [] {
    std::array<bool, 256> t{};
    for (int n = 0; n <= 90; ++n) t[n] = isPrime(n);
    return t;
}();

// How many of six numbers are prime (the 24 primes of 1..90; the arguments are
// bytes, so nothing above 255 can reach it).
constexpr int primzahlen(std::uint8_t Zahl1, std::uint8_t zahl2, std::uint8_t zahl3,
                         std::uint8_t zahl4, std::uint8_t zahl5, std::uint8_t Zahl6) {
    return kPrimeByte[Zahl1] + kPrimeByte[zahl2] + kPrimeByte[zahl3] + kPrimeByte[zahl4] +
           kPrimeByte[zahl5] + kPrimeByte[Zahl6];
}

}  // namespace quintaro
