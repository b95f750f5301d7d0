// A number list file (".klw") as the number picker loads it, then saved and
// loaded again.

#include "FuzzCheck.h"
#include "app/TextCodec.h"
#include "tips/Picker.h"
#include "tips/Sheet.h"

using namespace quintaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<ListEntry> entries = parseListLines(decodeTextLines(fuzz::bytesOf(data, size)), 90);
    FUZZ_CHECK(entries.size() == 90);
    for (const ListEntry& e : entries) {
        FUZZ_CHECK(e.selected ? !e.weight.empty() : e.weight == "1");
        (void)wholeNumber(e.weight);   // the generator's reading of a weight
    }

    const std::vector<std::string> lines = listFileLines(entries);
    FUZZ_CHECK(lines.size() == 90);
    const std::string saved = encodeCp1252Lines(lines);
    if (fuzz::startsLikeBom(saved)) return 0;
    const std::vector<ListEntry> again = parseListLines(decodeTextLines(saved), 90);
    FUZZ_CHECK(encodeCp1252Lines(listFileLines(again)) == saved);
    return 0;
}
