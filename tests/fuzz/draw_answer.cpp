// The draw service's answer for one day, read line by line as the update
// reads it.

#include "FuzzCheck.h"
#include "app/DisplayText.h"
#include "app/TextCodec.h"
#include "draws/Dates.h"
#include "draws/DrawLine.h"
#include "draws/DrawService.h"

using namespace quintaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = cp1252ToUtf8(fuzz::bytesOf(data, size));
    const double day = encodeDate(2026, 5, 23);
    for (const std::string& line : splitLines(text)) {
        const ServiceLine p = parseServiceLine(line);
        // Reading only ever drops fields from the front of the line.
        FUZZ_CHECK(p.rest.size() <= line.size());
        FUZZ_CHECK(line.compare(line.size() - p.rest.size(), p.rest.size(), p.rest) == 0);
        if (!p.ok) continue;
        // Every draw read must fit a record: no value may be cut to its low byte.
        TZiehung z;
        z.Datum = day;
        for (std::size_t i = 0; i < 8; ++i) {
            FUZZ_CHECK(p.numbers[i] >= (i == 7 ? 0 : 1) && p.numbers[i] <= 90);
            z.Zahlen[i] = static_cast<std::uint8_t>(p.numbers[i]);
        }
        FUZZ_CHECK(!drawLine(z, 3).empty());
    }
    // A whole answer gives at most ten draws, or none when it holds more.
    const ServiceAnswer a = readServiceAnswer(splitLines(text));
    FUZZ_CHECK(a.draws.size() <= static_cast<std::size_t>(kMaxDrawLinesPerDay));
    FUZZ_CHECK(!a.tooMany || a.draws.empty());
    // What a message box shows of it: within the limit, no control
    // character but line breaks and tabs, unchanged when shown again.
    const std::string shown = displayText(fuzz::bytesOf(data, size));
    FUZZ_CHECK(shown.size() <= kDisplayLimit);
    for (unsigned char c : shown) FUZZ_CHECK((c >= 0x20 && c != 0x7f) || c == '\n' || c == '\r' || c == '\t');
    FUZZ_CHECK(displayText(shown) == shown);
    return 0;
}
