// Tip files: the loader's splitting rule and the two save forms.

#include <gtest/gtest.h>

#include "app/AtomicFile.h"
#include "output/TipFile.h"
#include "support/TempDir.h"

namespace quintaro {
namespace {

TEST(TipFile, LinesSplitAsTheLoaderSplitsThem) {
    const struct {
        const char* line;
        TipRowTexts fields;
    } cases[] = {
        {"3,17,25,40,61,88", {"3", "17", "25", "40", "61", "88"}},
        {"1,2,3,4,5,6:7", {"1", "2", "3", "4", "5", "6"}},
        {"1,2,3,4,5,6: Tipp vom Samstag, 2 Felder", {"1", "2", "3", "4", "5", "6"}},
        {"5", {"", "", "", "", "", "5"}},
        {"1,2,3", {"1", "2", "", "", "", "3"}},
        {",,,,,", {"", "", "", "", "", ""}},
        {"1,2,3,4,5,6,7,8", {"1", "2", "3", "4", "5", "6,7,8"}},
        {"a b,,x,", {"a b", "", "x", "", "", ""}},
        {"", {"", "", "", "", "", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(parseTipLine(c.line), c.fields) << c.line;
}

TEST(TipFile, ManualSaveWritesTwelveLinesAndHandOffOnlyFilledRows) {
    TipSheetTexts sheet;
    sheet[0] = {"3", "17", "25", "40", "61", "88"};
    sheet[6] = {"1", "2", "3", "4", "5", "6"};
    const std::string manual = formatTipFile(sheet);
    std::string expected = "3,17,25,40,61,88\r\n";
    for (int r = 2; r <= 12; ++r) expected += r == 7 ? "1,2,3,4,5,6\r\n" : ",,,,,\r\n";
    EXPECT_EQ(manual, expected);
    EXPECT_EQ(formatFilledTipRows(sheet), "3,17,25,40,61,88\r\n1,2,3,4,5,6\r\n");

    // Written and read back: the same sheet; a short file leaves rows empty.
    test::TempDir dir;
    writeTipFile(dir.file("a.klt"), sheet);
    EXPECT_EQ(readWholeFile(dir.file("a.klt")), manual);
    EXPECT_EQ(readTipFile(dir.file("a.klt")), sheet);
    writeFileAtomically(dir.file("b.klt"), "7,8,9,10,11,12\n");
    const TipSheetTexts b = readTipFile(dir.file("b.klt"));
    EXPECT_EQ(b[0], (TipRowTexts{"7", "8", "9", "10", "11", "12"}));
    for (int r = 1; r < 12; ++r) EXPECT_EQ(b[r], TipRowTexts{}) << r;
}

TEST(TipFile, TextIsWindows1252) {
    TipSheetTexts sheet;
    sheet[0] = {"ä", "", "", "", "", "€"};
    EXPECT_EQ(formatTipFile(sheet).substr(0, 8), "\xE4,,,,,\x80\r");
    test::TempDir dir;
    writeTipFile(dir.file("c.klt"), sheet);
    EXPECT_EQ(readTipFile(dir.file("c.klt"))[0], sheet[0]);
}

}  // namespace
}  // namespace quintaro
