#pragma once
// The tip search: every row of the sheet against every draw of the history.

#include <string>
#include <vector>

namespace quintaro {

// A place where the search stopped: the draw, the row (1..12), its hits, the
// hit label as shown and whether the row wins by the search's rule.
struct TipSearchStop {
    double date = 0;
    int row = 0;
    int hits = 0;
    std::string label;
    bool win = false;
};
struct TipSearchResult {
    int threshold = 6;
    std::vector<TipSearchStop> stops;
    bool complete = false;   // ran to the end of the history
};

// Whether a row wins in the search: 4 or more hits, 3 with the Jolly or the
// SuperStar, or 1 to 2 with both.
bool searchRowWins(int hits, bool jolly, bool superStar);

}  // namespace quintaro
