#include "draws/DrawFingerprint.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "draws/Dates.h"

namespace quintaro {

bool DrawSpan::contains(double date) const {
    const double d = wholeDay(date);
    return d >= first && (!last || d <= *last);
}

namespace {

int monthIndex(double day) {
    const Ymd d = decodeDate(day);
    return d.year * 12 + d.month - 1;
}
double monthStart(int index) { return encodeDate(index / 12, index % 12 + 1, 1); }

std::uint64_t mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// A draw as the sketches hold it: its day after the span's first day and its
// eight number bytes in file order (the order the number list reads them).
struct Packed {
    std::uint16_t day = 0;
    std::uint64_t numbers = 0;
};

Packed pack(const DrawSpan& span, const TZiehung& z) {
    Packed p;
    p.day = static_cast<std::uint16_t>(static_cast<std::int64_t>(wholeDay(z.Datum) - span.first));
    for (int i = 7; i >= 0; --i) p.numbers = p.numbers << 8 | z.Zahlen[static_cast<std::size_t>(i)];
    return p;
}

TZiehung unpack(const DrawSpan& span, const Packed& p) {
    TZiehung z;
    z.Datum = span.first + p.day;
    for (std::size_t i = 0; i < 8; ++i) z.Zahlen[i] = static_cast<std::uint8_t>(p.numbers >> (8 * i));
    return z;
}

std::uint32_t checkOf(const Packed& p) { return static_cast<std::uint32_t>(mix(p.numbers ^ mix(p.day + 1u)) >> 32); }

void add(PeriodSketch& s, const Packed& p) {
    ++s.count;
    s.day ^= p.day;
    s.numbers ^= p.numbers;
    s.check ^= checkOf(p);
}

std::size_t periodOf(const DrawFingerprint& f, double date) {
    return static_cast<std::size_t>((monthIndex(date) - monthIndex(f.span.first)) / f.months);
}

// The sketches of the draws in the span, at least `periods` of them. The days
// of the period found last are kept: draws in date order seldom leave it, so
// the calendar is consulted once a period rather than once a draw.
DrawFingerprint sketch(const std::vector<TZiehung>& draws, const DrawSpan& span, int months, std::size_t periods) {
    DrawFingerprint f{span, months, std::vector<PeriodSketch>(periods)};
    const int firstMonth = monthIndex(span.first);
    double from = 1, to = 0;   // the days of `period`: from <= day < to
    std::size_t period = 0;
    for (const TZiehung& z : draws) {
        if (!span.contains(z.Datum)) continue;
        const double day = wholeDay(z.Datum);
        if (!(day >= from && day < to)) {
            const int index = (monthIndex(day) - firstMonth) / months;
            period = static_cast<std::size_t>(index);
            from = monthStart(firstMonth + index * months);
            to = monthStart(firstMonth + (index + 1) * months);
        }
        if (period >= f.periods.size()) f.periods.resize(period + 1);
        add(f.periods[period], pack(span, z));
    }
    return f;
}

// ---- base64url of the 14 bytes of a sketch ----

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::size_t kSketchBytes = 14, kSketchChars = 19;

std::array<std::uint8_t, kSketchBytes> bytesOf(const PeriodSketch& s) {
    std::array<std::uint8_t, kSketchBytes> b{};
    for (std::size_t i = 0; i < 2; ++i) b[i] = static_cast<std::uint8_t>(s.day >> (8 * i));
    for (std::size_t i = 0; i < 8; ++i) b[2 + i] = static_cast<std::uint8_t>(s.numbers >> (8 * i));
    for (std::size_t i = 0; i < 4; ++i) b[10 + i] = static_cast<std::uint8_t>(s.check >> (8 * i));
    return b;
}

std::string encode(const std::array<std::uint8_t, kSketchBytes>& bytes) {
    std::string out;
    std::uint32_t acc = 0;
    int bits = 0;
    for (std::uint8_t b : bytes) {
        acc = (acc << 8) | b;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += kAlphabet[(acc >> bits) & 63];
        }
        acc &= (1u << bits) - 1;
    }
    if (bits > 0) out += kAlphabet[(acc << (6 - bits)) & 63];
    return out;
}

std::optional<PeriodSketch> decodeSketch(std::uint32_t count, const std::string& text) {
    if (text.size() != kSketchChars) return std::nullopt;
    std::array<std::uint8_t, kSketchBytes> b{};
    std::uint32_t acc = 0;
    int bits = 0;
    std::size_t n = 0;
    for (char c : text) {
        const char* at = std::find(kAlphabet, kAlphabet + 64, c);
        if (at == kAlphabet + 64) return std::nullopt;
        acc = (acc << 6) | static_cast<std::uint32_t>(at - kAlphabet);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            if (n < kSketchBytes) b[n++] = static_cast<std::uint8_t>(acc >> bits);
        }
        acc &= (1u << bits) - 1;
    }
    if (n != kSketchBytes || acc != 0) return std::nullopt;   // one spelling only
    PeriodSketch s;
    s.count = count;
    for (std::size_t i = 0; i < 2; ++i) s.day = static_cast<std::uint16_t>(s.day | b[i] << (8 * i));
    for (std::size_t i = 0; i < 8; ++i) s.numbers |= std::uint64_t{b[2 + i]} << (8 * i);
    for (std::size_t i = 0; i < 4; ++i) s.check |= std::uint32_t{b[10 + i]} << (8 * i);
    return s;
}

template <class T>
std::optional<T> number(const std::string& s) {
    T v{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<PeriodSketch> parsePeriod(const std::string& text) {
    if (text == "0") return PeriodSketch{};
    const auto dot = text.find('.');
    if (dot == std::string::npos) return std::nullopt;
    const auto count = number<std::uint32_t>(text.substr(0, dot));
    if (!count || *count == 0) return std::nullopt;
    return decodeSketch(*count, text.substr(dot + 1));
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = s.find(sep, from)) != std::string::npos; from = at + 1) parts.push_back(s.substr(from, at - from));
    parts.push_back(s.substr(from));
    return parts;
}

// ---- naming a difference ----

// One draw more or less in a period: the XORs are that draw, if its hash
// agrees and it lies in the period.
std::optional<TZiehung> theOneDraw(const DrawFingerprint& f, std::size_t period, const Packed& p, std::uint32_t check) {
    if (checkOf(p) != check) return std::nullopt;
    const TZiehung z = unpack(f.span, p);
    if (!f.span.contains(z.Datum) || periodOf(f, z.Datum) != period) return std::nullopt;
    return z;
}

DrawDifference periodDifference(const DrawFingerprint& f, std::size_t period, const PeriodSketch& a,
                                const PeriodSketch& b) {
    const int first = monthIndex(f.span.first) + static_cast<int>(period) * f.months;
    DrawDifference d;
    d.kind = DrawDifference::Kind::Period;
    d.from = std::max(monthStart(first), f.span.first);
    d.to = monthStart(first + f.months) - 1;
    if (f.span.last) d.to = std::min(d.to, *f.span.last);
    d.savedCount = static_cast<int>(a.count);
    d.nowCount = static_cast<int>(b.count);
    return d;
}

DrawDifference difference(const DrawFingerprint& f, std::size_t period, const PeriodSketch& a, const PeriodSketch& b,
                          const std::vector<TZiehung>& draws) {
    const Packed x{static_cast<std::uint16_t>(a.day ^ b.day), a.numbers ^ b.numbers};
    const std::uint32_t xc = a.check ^ b.check;
    DrawDifference d;
    if (a.count == b.count + 1) {
        if (auto z = theOneDraw(f, period, x, xc)) {
            d.kind = DrawDifference::Kind::Deleted;
            d.saved = *z;
            return d;
        }
    } else if (b.count == a.count + 1) {
        if (auto z = theOneDraw(f, period, x, xc)) {
            d.kind = DrawDifference::Kind::Added;
            d.now = *z;
            return d;
        }
    } else if (a.count == b.count) {
        // One draw changed: the one whose content, with the XORs applied,
        // hashes to what was saved.
        for (const TZiehung& z : draws) {
            if (!f.span.contains(z.Datum) || periodOf(f, z.Datum) != period) continue;
            const Packed now = pack(f.span, z);
            const Packed was{static_cast<std::uint16_t>(now.day ^ x.day), now.numbers ^ x.numbers};
            if (auto old = theOneDraw(f, period, was, xc ^ checkOf(now))) {
                d.kind = DrawDifference::Kind::Changed;
                d.saved = *old;
                d.now = unpack(f.span, now);
                return d;
            }
        }
    }
    return periodDifference(f, period, a, b);
}

}  // namespace

DrawFingerprint fingerprintDraws(const std::vector<TZiehung>& draws, const DrawSpan& span) {
    double end = span.last.value_or(span.first);
    if (!span.last)
        for (const TZiehung& z : draws)
            if (span.contains(z.Datum)) end = std::max(end, wholeDay(z.Datum));
    const int months = std::max(1, monthIndex(end) - monthIndex(span.first) + 1);
    const int perPeriod = (months + kMaxPeriods - 1) / kMaxPeriods;
    // An open span grows with the draws; a closed one has all its periods.
    const std::size_t periods = span.last ? static_cast<std::size_t>((months + perPeriod - 1) / perPeriod) : 0;
    return sketch(draws, span, perPeriod, periods);
}

std::string formatFingerprint(const DrawFingerprint& f) {
    std::string out = formatIso(f.span.first) + ".." + (f.span.last ? formatIso(*f.span.last) : "") + "/" +
                      std::to_string(f.months) + ":";
    for (std::size_t i = 0; i < f.periods.size(); ++i) {
        const PeriodSketch& p = f.periods[i];
        if (i) out += ',';
        out += p == PeriodSketch{} ? "0" : std::to_string(p.count) + "." + encode(bytesOf(p));
    }
    return out;
}

std::optional<DrawFingerprint> parseFingerprint(const std::string& text) {
    const auto colon = text.find(':'), slash = text.find('/'), dots = text.find("..");
    if (colon == std::string::npos || slash > colon || dots > slash) return std::nullopt;
    DrawFingerprint f;
    const auto first = parseIso(text.substr(0, dots));
    const std::string last = text.substr(dots + 2, slash - dots - 2);
    const auto months = number<int>(text.substr(slash + 1, colon - slash - 1));
    if (!first || !months || *months < 1 || *months > 1200) return std::nullopt;
    f.span.first = *first;
    if (!last.empty()) {
        f.span.last = parseIso(last);
        if (!f.span.last || *f.span.last < *first) return std::nullopt;
    }
    f.months = *months;
    const std::string body = text.substr(colon + 1);
    if (body.empty()) return f;
    for (const std::string& part : split(body, ',')) {
        const auto p = parsePeriod(part);
        if (!p) return std::nullopt;
        f.periods.push_back(*p);
    }
    return f;
}

std::optional<DrawDifference> firstDifference(const DrawFingerprint& saved, const std::vector<TZiehung>& draws) {
    const DrawFingerprint now = sketch(draws, saved.span, saved.months, saved.periods.size());
    for (std::size_t p = 0; p < std::max(saved.periods.size(), now.periods.size()); ++p) {
        const PeriodSketch a = p < saved.periods.size() ? saved.periods[p] : PeriodSketch{};
        const PeriodSketch& b = now.periods[p];
        if (a != b) return difference(saved, p, a, b, draws);
    }
    return std::nullopt;
}

}  // namespace quintaro
