// A tip file (".klt") as the sheet loads it, then saved and loaded again.

#include <stdexcept>

#include "FuzzCheck.h"
#include "app/TextCodec.h"
#include "draws/Dates.h"
#include "output/TipFile.h"
#include "output/TipOutput.h"
#include "tips/Provenance.h"
#include "tips/Sheet.h"

using namespace quintaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines = decodeTextLines(fuzz::bytesOf(data, size));
    const TipSheetTexts sheet = parseTipLines(lines);
    // The provenance line after the rows reads back as it is written.
    if (const auto p = findProvenance(lines)) FUZZ_CHECK(findProvenance({provenanceLine(*p)}) == p);
    for (const TipRowTexts& row : sheet) {
        for (std::size_t k = 0; k < 5; ++k) FUZZ_CHECK(row[k].find(',') == std::string::npos);
        FUZZ_CHECK(row[5].find(':') == std::string::npos);
        for (const std::string& field : row) {
            FUZZ_CHECK(field.find_first_of("\r\n") == std::string::npos);
            (void)wholeNumber(field);
        }
    }

    // "Tipp.txt" refuses a filled row with a field that is no whole number.
    try {
        const auto text = tipTextLines(sheet, encodeDate(2026, 5, 23), "Tipp");
        FUZZ_CHECK(text.size() >= 3 && text.size() <= 15);
    } catch (const std::invalid_argument&) {
    }

    // Saving what was loaded and loading it again keeps every field.
    const std::string saved = formatTipFile(sheet);
    if (fuzz::startsLikeBom(saved)) return 0;
    const TipSheetTexts again = parseTipLines(decodeTextLines(saved));
    FUZZ_CHECK(formatTipFile(again) == saved);
    const std::string handOff = formatFilledTipRows(sheet);
    if (!fuzz::startsLikeBom(handOff)) FUZZ_CHECK(formatFilledTipRows(parseTipLines(decodeTextLines(handOff))) == handOff);
    return 0;
}
