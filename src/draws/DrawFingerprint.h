#pragma once
// A fingerprint of the draws between two days, short enough for one line of a
// tip file. The span is cut into periods of a few calendar months (at most
// kMaxPeriods); each period keeps how many draws it holds, the XOR of their
// packed contents (day and eight number bytes) and the XOR of a hash of each.
// Two histories with the same draws in the span give the same fingerprint.
// Where a period differs by a single draw, the XORs give that draw back — the
// one deleted or added, or the old content of one changed — so a replay can
// name it; where it differs by more, the period is named.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "draws/Ziehung.h"

namespace quintaro {

// Whole days; `last` empty: every draw from `first` on counts (a later draw
// would be read as well).
struct DrawSpan {
    double first = 0;
    std::optional<double> last;
    bool contains(double date) const;
    bool operator==(const DrawSpan&) const = default;
};

struct PeriodSketch {
    std::uint32_t count = 0;
    std::uint16_t day = 0;         // XOR of the days after the span's first day
    std::uint64_t numbers = 0;     // XOR of the eight number bytes
    std::uint32_t check = 0;       // XOR of a hash of each draw
    bool operator==(const PeriodSketch&) const = default;
};

struct DrawFingerprint {
    DrawSpan span;
    int months = 1;                       // per period, from the month of span.first
    std::vector<PeriodSketch> periods;
    bool operator==(const DrawFingerprint&) const = default;
};

constexpr int kMaxPeriods = 24;

// The draws of `draws` (file order) that lie in `span`.
DrawFingerprint fingerprintDraws(const std::vector<TZiehung>& draws, const DrawSpan& span);

// "FIRST..LAST/MONTHS:P,P,..." (LAST left out for an open span): each period
// "0" when empty, else "COUNT." and 19 characters of base64url (day, numbers,
// check; little-endian). No blank, so it fits a field of the provenance line.
std::string formatFingerprint(const DrawFingerprint& f);
std::optional<DrawFingerprint> parseFingerprint(const std::string& text);

struct DrawDifference {
    enum class Kind { Changed, Deleted, Added, Period } kind = Kind::Period;
    TZiehung saved, now;                  // Changed: both; Deleted: saved; Added: now
    double from = 0, to = 0;              // Period: its days within the span
    int savedCount = 0, nowCount = 0;     // Period: draws then and now
};

// The first difference between the draws a fingerprint was taken of and
// `draws`, looked at in the fingerprint's span; nullopt when they agree.
std::optional<DrawDifference> firstDifference(const DrawFingerprint& saved, const std::vector<TZiehung>& draws);

}  // namespace quintaro
