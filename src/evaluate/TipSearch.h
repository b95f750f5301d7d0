#pragma once
// The tip search: every row of the sheet against every draw of the history.

namespace quintaro {

// Whether a row wins in the search: 4 or more hits, 3 with the Jolly or the
// SuperStar, or 1 to 2 with both.
bool searchRowWins(int hits, bool jolly, bool superStar);

}  // namespace quintaro
