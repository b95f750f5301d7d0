#pragma once
// The primes of 1..90: they colour the number bars red and back the prime
// statistic and the row limit on primes.

#include <cstdint>

namespace quintaro {

constexpr bool isPrime(int n) {
    if (n < 2) return false;
    for (int d = 2; d * d <= n; ++d)
        if (n % d == 0) return false;
    return true;
}

// How many of six numbers are prime (the 24 primes of 1..90; the arguments are
// bytes, so nothing above 255 can reach it).
constexpr int primzahlen(std::uint8_t Zahl1, std::uint8_t zahl2, std::uint8_t zahl3,
                         std::uint8_t zahl4, std::uint8_t zahl5, std::uint8_t Zahl6) {
    auto p = [](std::uint8_t z) { return z <= 90 && isPrime(z) ? 1 : 0; };
    return p(Zahl1) + p(zahl2) + p(zahl3) + p(zahl4) + p(zahl5) + p(Zahl6);
}

}  // namespace quintaro
