#pragma once
// The days whose answer from the draw server could not be read (a 404, a
// redirect, a broken transfer, an unreadable line), kept in the settings store
// so that the next update asks for them again before it goes on. A day leaves
// the list when it gives a draw or a "no draw" answer, or when it is older
// than kMissedDaysKept days.

#include <string>
#include <vector>

namespace quintaro {

struct MissedDay {
    double day = 0;      // whole day
    std::string cause;   // short, as the end of the update names it: "404", "Antwort unlesbar"
    bool operator==(const MissedDay&) const = default;
};

inline constexpr int kMissedDaysKept = 60;
// The value of the settings store that holds the list (text).
inline constexpr const char* kMissedDaysValue = "Nachholen";

// "20261211 404;20261212 Antwort unlesbar": day as yyyymmdd, a blank, the
// cause (semicolons in a cause become commas).
std::string formatMissedDays(const std::vector<MissedDay>& days);
// Reads the stored text; entries that are no day are dropped. Sorted by day,
// one entry per day (the last one given wins).
std::vector<MissedDay> parseMissedDays(const std::string& text);

// Puts `day` into the list with `cause` (replacing an older cause), or takes
// it out; the list stays sorted.
void markMissed(std::vector<MissedDay>& days, double day, const std::string& cause);
bool unmarkMissed(std::vector<MissedDay>& days, double day);
// Drops the days older than today minus kMissedDaysKept and the days after
// today; true when something was dropped.
bool pruneMissedDays(std::vector<MissedDay>& days, double today);

}  // namespace quintaro
