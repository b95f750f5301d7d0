#pragma once
// The `Zahlenliste`: the weighted list every tip number is drawn from. A
// number's weight is how many entries it has. The statistics of the chosen
// preferences add entries (read back from the chart the statistic leaves),
// every number 1..90 gets one base entry unless only preferred numbers are
// wanted, and recent draws, the month numbers or one entry of each day number
// can be taken out again. The list grows as far as the passes need; the
// design size of 501 entries is only where it starts.

#include <cstdint>
#include <string>
#include <vector>

#include "tips/RowTests.h"

namespace quintaro {

class MainForm;
struct ChartModel;

struct Zahlenliste {
    static constexpr int kDesignSize = 501;

    std::vector<std::uint8_t> entries = std::vector<std::uint8_t>(kDesignSize, 0);   // 0 = blank
    int fill = 0;    // the next free index
    int E = -1;      // the last index the generator draws from (-1: nothing left)

    void clear();
    void append(int n, int times = 1);
    void ensure(int index);   // the list reaches at least this index
    // How many entries of 0..E hold n.
    int weight(int n) const;
    // How many different numbers 0..E holds.
    int distinctNumbers() const;
};

// Rounds numerator / denominator (denominator > 0) to the nearest integer,
// halves to the even neighbour.
long long roundHalfEven(long long numerator, long long denominator);

// The value range the tip calculation reads from a statistic: the left axis,
// or, when the axis is automatic, 0 to the largest bar.
struct ChartRange {
    long long amin = 0, amax = 0;
};
ChartRange chartRange(const ChartModel& chart);

enum class ListOutcome {
    Ready,       // computed (and, with the review, kept or rebuilt)
    Cancelled,   // the review was closed otherwise, or a weight could not be used
};

// Builds the list for one calculation from the settings of the "Statistisch"
// and "Allgemein" tabs, including the review in the number picker.
ListOutcome buildZahlenliste(MainForm& m, const RecentDraws& recent, Zahlenliste& list);

// The largest weight a number may carry in a rebuilt list.
inline constexpr long long kMaxWeight = 1000000;

}  // namespace quintaro
