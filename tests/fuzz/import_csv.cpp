// A CSV file of draws, as `quintaro-cli import` and the history tools read it.

#include <algorithm>
#include <set>

#include "FuzzCheck.h"
#include "app/TextCodec.h"
#include "draws/Dates.h"
#include "draws/DrawCsv.h"
#include "draws/DrawMerge.h"

using namespace quintaro;

namespace {

TZiehung draw(double day, std::array<int, 8> n) {
    TZiehung z;
    z.Datum = day;
    for (std::size_t i = 0; i < 8; ++i) z.Zahlen[i] = static_cast<std::uint8_t>(n[i]);
    return z;
}

bool sameDraw(const TZiehung& a, const TZiehung& b) { return a.Datum == b.Datum && a.Zahlen == b.Zahlen; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = decodeText(fuzz::bytesOf(data, size));

    // The plain reader (history tools, stand-in server).
    const CsvDraws plain = parseDrawCsv(text);
    for (const CsvError& e : plain.errors) FUZZ_CHECK(e.line >= 1 && !e.message.empty());

    std::vector<CsvError> errors;
    const std::vector<ImportLine> lines = readImportCsv(text, errors);
    int last = 0;
    std::set<double> days;
    for (const ImportLine& l : lines) {
        FUZZ_CHECK(l.line > last);
        last = l.line;
        FUZZ_CHECK(l.z.Datum == wholeDay(l.z.Datum));
        FUZZ_CHECK(days.insert(l.z.Datum).second);
        std::set<int> mains(l.z.Zahlen.begin(), l.z.Zahlen.begin() + 6);
        FUZZ_CHECK(mains.size() == 6 && *mains.begin() >= 1 && *mains.rbegin() <= 90);
        FUZZ_CHECK(l.z.Zahlen[6] >= 1 && l.z.Zahlen[6] <= 90 && l.z.Zahlen[7] <= 90);
    }
    if (!errors.empty() || lines.empty()) return 0;

    std::vector<TZiehung> incoming;
    for (const ImportLine& l : lines) incoming.push_back(l.z);

    // What export writes, import reads back unchanged.
    std::vector<CsvError> again;
    const std::vector<ImportLine> back = readImportCsv(drawsToCsv(incoming), again);
    FUZZ_CHECK(again.empty());
    FUZZ_CHECK(back.size() == incoming.size());
    for (std::size_t i = 0; i < back.size(); ++i) FUZZ_CHECK(sameDraw(back[i].z, incoming[i]));

    // Merged into a small history: in date order, every imported draw in it.
    static const std::vector<TZiehung> stored = {
        draw(encodeDate(2026, 5, 19), {3, 17, 25, 40, 61, 88, 5, 9}),
        draw(encodeDate(2026, 5, 21), {1, 2, 3, 4, 5, 6, 7, 0}),
        draw(encodeDate(2026, 5, 23), {14, 29, 34, 57, 59, 69, 20, 16}),
    };
    const DrawMergeResult r = mergeDraws(stored, incoming);
    FUZZ_CHECK(std::is_sorted(r.draws.begin(), r.draws.end(),
                              [](const TZiehung& a, const TZiehung& b) { return a.Datum < b.Datum; }));
    FUZZ_CHECK(r.added + r.replaced + r.unchanged == static_cast<int>(incoming.size()));
    FUZZ_CHECK(r.draws.size() == stored.size() + static_cast<std::size_t>(r.added));
    for (const TZiehung& z : incoming)
        FUZZ_CHECK(std::any_of(r.draws.begin(), r.draws.end(), [&](const TZiehung& m) { return sameDraw(m, z); }));
    return 0;
}
