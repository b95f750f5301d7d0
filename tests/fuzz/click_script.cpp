// A click script with placeholders, filled with the sheet's and the slip
// dialog's values. The input is the script, a NUL byte, then the values one
// per line: the tip file's path, the 72 fields of the sheet row by row, and a
// last line whose bytes set the days and games.

#include <stdexcept>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "output/ClickScript.h"

using namespace quintaro;

namespace {

std::vector<std::string> linesOf(std::string_view s) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= s.size()) {
        const std::size_t nl = s.find('\n', start);
        if (nl == std::string_view::npos) {
            out.emplace_back(s.substr(start));
            break;
        }
        out.emplace_back(s.substr(start, nl - start));
        start = nl + 1;
    }
    return out;
}

constexpr std::size_t kLimit = 1u << 20;   // keeps each run quick; the bound is what is checked

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::bytesOf(data, size);
    const std::size_t nul = input.find('\0');
    const std::string_view script = input.substr(0, nul);
    const std::vector<std::string> lines =
        nul == std::string_view::npos ? std::vector<std::string>{} : linesOf(input.substr(nul + 1));

    ClickScriptValues v;
    std::size_t n = 0;
    if (n < lines.size()) v.tipFile = lines[n++];
    for (auto& row : v.sheet)
        for (auto& field : row)
            if (n < lines.size()) field = lines[n++];
    const std::string flags = n < lines.size() ? lines[n] : std::string();
    const unsigned f = flags.empty() ? 0u : static_cast<unsigned char>(flags[0]);
    v.samstag = f & 1u;
    v.mittwoch = f & 2u;
    v.spiel77 = f & 4u;
    v.super6 = f & 8u;

    const ClickScriptValues encoded = encodeClickScriptValues(script, v);
    std::string filled;
    try {
        filled = fillClickScript(script, encoded, kLimit);
    } catch (const std::length_error&) {
        return 0;   // refused as too long: nothing else to check
    }
    FUZZ_CHECK(filled.size() <= kLimit);
    // A script without placeholders comes back byte for byte.
    if (script.find('[') == std::string_view::npos) FUZZ_CHECK(filled == script);
    // The last placeholder cannot survive: its texts ("JA", "NEIN") hold no
    // part of it.
    FUZZ_CHECK(filled.find("[SUPER6]") == std::string::npos);
    // The same values give the same script.
    FUZZ_CHECK(fillClickScript(script, encoded, kLimit) == filled);
    return 0;
}
