// Turns the shipped draw history (CSV) into the starter draw file.

#include <iostream>

#include "app/AtomicFile.h"
#include "draws/DrawCsv.h"
#include "draws/DrawFile.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: quintaro_csv2dat DRAWS.csv OUT.dat\n";
        return 2;
    }
    try {
        auto csv = quintaro::parseDrawCsv(quintaro::readWholeFile(argv[1]));
        for (const auto& e : csv.errors) std::cerr << argv[1] << ":" << e.line << ": " << e.message << "\n";
        if (!csv.errors.empty()) return 1;
        quintaro::writeFileAtomically(argv[2], quintaro::DrawFile::serialize(csv.draws));
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
