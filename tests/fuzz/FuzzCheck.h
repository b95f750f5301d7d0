#pragma once
// The fuzz targets' own checks: a property that does not hold ends the run
// with a message, so libFuzzer keeps the input that broke it.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#define FUZZ_CHECK(cond)                                                                   \
    do {                                                                                   \
        if (!(cond)) {                                                                     \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                  \
        }                                                                                  \
    } while (0)

namespace quintaro::fuzz {

inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Text files that begin with a byte-order mark are read in that encoding, so
// a Windows-1252 file whose first characters happen to be "ï»¿", "ÿþ" or "þÿ"
// cannot come back as written. Round-trip checks leave such files out.
inline bool startsLikeBom(std::string_view bytes) {
    return bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

}  // namespace quintaro::fuzz
