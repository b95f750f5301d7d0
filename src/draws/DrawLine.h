#pragma once
// The text by which a draw is shown: "DDD dd.mm.yy", blanks, then each main
// number after two blanks, " J:" Jolly, " S:" SuperStar. Numbers are not padded.

#include <string>

#include "Ziehung.h"

namespace quintaro {

// `blanksAfterDate` is 2 for the navigation and 3 for the update.
std::string drawLine(const TZiehung& z, int blanksAfterDate = 2);

}  // namespace quintaro
