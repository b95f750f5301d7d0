#pragma once
// The calculation command itself is MainForm::Label28Click; this is the
// status line it shows for a candidate.

#include <string>

#include "tips/RowTests.h"

namespace quintaro {

// "<row>.<Tipp>:  n1 n2  n3  n4  n5  n6  QS: <sum>", with one blank more
// before "QS" for rows 2 and 4 and two more for row 3.
std::string candidateStatus(int row, const Reihe& c, int crossSum, const std::string& tippWord);

}  // namespace quintaro
