#pragma once
// The program's one random source: a 32-bit linear congruential generator.
// Random(n) := (seed * n) >> 32 after seed := seed * 134775813 + 1.

#include <cstdint>

namespace quintaro {

class RandomSource {
public:
    explicit RandomSource(std::uint32_t seed = 0) : m_seed(seed) {}

    std::uint32_t seed() const { return m_seed; }
    void setSeed(std::uint32_t s) { m_seed = s; }

    // 0 <= result < n for n >= 1.
    std::uint32_t random(std::uint32_t n) {
        m_seed = m_seed * 134775813u + 1u;
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(m_seed) * n) >> 32);
    }

private:
    std::uint32_t m_seed;
};

}  // namespace quintaro
