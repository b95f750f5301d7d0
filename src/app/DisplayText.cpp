#include "app/DisplayText.h"

namespace quintaro {

namespace {

// Length of the UTF-8 sequence starting at s[i] and its code point; 0 when the
// bytes there are no well-formed sequence.
std::size_t utf8Sequence(std::string_view s, std::size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    if (b0 >= 0xC2 && b0 <= 0xDF) n = 2, cp = b0 & 0x1F;
    else if (b0 >= 0xE0 && b0 <= 0xEF) n = 3, cp = b0 & 0x0F;
    else if (b0 >= 0xF0 && b0 <= 0xF4) n = 4, cp = b0 & 0x07;
    else return 0;
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

bool isControl(char32_t cp) {
    if (cp == '\n' || cp == '\r' || cp == '\t') return false;
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

}  // namespace

std::string displayText(std::string_view text) {
    std::string out;
    out.reserve(std::min(text.size(), kDisplayLimit));
    const std::string note = "\n… (" + std::to_string(text.size()) + " Bytes)";
    const std::size_t room = kDisplayLimit - note.size();
    bool cut = false;
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t n = utf8Sequence(text, i, cp);
        const std::size_t width = n == 0 || isControl(cp) ? 1 : n;
        if (text.size() > kDisplayLimit && out.size() + width > room) {
            cut = true;
            break;
        }
        if (n == 0 || isControl(cp)) out += '?';
        else out.append(text.substr(i, n));
        i += n == 0 ? 1 : n;
    }
    if (cut) out += note;
    return out;
}

}  // namespace quintaro
