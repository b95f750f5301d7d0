#include "Ziehung.h"

#include <bit>
#include <cstring>

namespace quintaro {

static_assert(sizeof(double) == 8);

std::array<unsigned char, TZiehung::kSize> TZiehung::toBytes() const {
    std::array<unsigned char, kSize> b{};
    std::uint64_t bits = std::bit_cast<std::uint64_t>(Datum);
    for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(bits >> (8 * i));
    for (int i = 0; i < 8; ++i) b[8 + i] = Zahlen[i];
    for (int i = 0; i < 6; ++i) b[16 + i] = Super6Ziffern[i];
    return b;
}

TZiehung TZiehung::fromBytes(const unsigned char* p) {
    TZiehung z;
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    z.Datum = std::bit_cast<double>(bits);
    for (int i = 0; i < 8; ++i) z.Zahlen[i] = p[8 + i];
    for (int i = 0; i < 6; ++i) z.Super6Ziffern[i] = p[16 + i];
    return z;
}

}  // namespace quintaro
