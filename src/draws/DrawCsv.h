#pragma once
// Draws as CSV: "date,n1,n2,n3,n4,n5,n6,jolly,superstar", dates as yyyy-mm-dd.

#include <string>
#include <vector>

#include "Ziehung.h"

namespace quintaro {

struct CsvError {
    int line = 0;          // 1-based line number in the file
    std::string message;
};

struct CsvDraws {
    std::vector<TZiehung> draws;
    std::vector<CsvError> errors;
};

// Parses the text of a CSV file (header line optional). Main numbers and the
// Jolly must be 1..90, the SuperStar 0..90; anything else is an error of that
// line and the line gives no draw.
CsvDraws parseDrawCsv(const std::string& text);
std::string drawsToCsv(const std::vector<TZiehung>& draws);

}  // namespace quintaro
