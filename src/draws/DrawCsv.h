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

// A draw of an import file with the number of its line.
struct ImportLine {
    int line = 0;
    TZiehung z;
};

// Reads an import file's text line by line, so that every draw keeps its line
// number; besides the reader's own errors, a line fails when a main number
// repeats or its date came before. The caller writes nothing when `errors`
// is not empty.
std::vector<ImportLine> readImportCsv(const std::string& text, std::vector<CsvError>& errors);

}  // namespace quintaro
