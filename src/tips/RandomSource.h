#pragma once
// The program's one random source: a 32-bit linear congruential generator.
// Random(n) := (seed * n) >> 32 after seed := seed * 134775813 + 1.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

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

// A typed seed: a whole number (blanks and a sign allowed) whose 32-bit
// pattern is a seed, so -2147483648 .. 4294967295 are all taken (-1 is
// 4294967295). Anything else gives nullopt.
inline std::optional<std::uint32_t> seedFromText(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    if (i == t.size() || t[i] < '0' || t[i] > '9') return std::nullopt;
    std::uint64_t v = 0;
    auto [p, ec] = std::from_chars(t.data() + i, t.data() + t.size(), v);
    if (ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
    if (negative ? v > 2147483648u : v > 4294967295u) return std::nullopt;
    return static_cast<std::uint32_t>(negative ? 0u - v : v);
}

}  // namespace quintaro
