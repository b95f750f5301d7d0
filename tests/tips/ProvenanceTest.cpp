#include <gtest/gtest.h>

#include "app/MainForm.h"
#include "output/TipFile.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"
#include "tips/Provenance.h"
#include "tips/Sheet.h"

using namespace quintaro;

TEST(TipProvenance, LineReadsBackAndOnlyAWellFormedLineCounts) {
    const TipProvenance p{4294967295u, "00ff00ff00ff00ff", "2026-05-23", "2026-05-23", "2.1"};
    EXPECT_EQ(provenanceLine(p), "#quintaro seed=4294967295 settings=00ff00ff00ff00ff date=2026-05-23 newest=2026-05-23 version=2.1");
    EXPECT_EQ(findProvenance({"1,2,3,4,5,6", provenanceLine(p)}), p);
    EXPECT_EQ(findProvenance({"#quintaro settings=1"}), std::nullopt);      // no seed
    EXPECT_EQ(findProvenance({"#quintaro seed=x12"}), std::nullopt);        // no number
    EXPECT_EQ(findProvenance({"1,2,3,4,5,6", "quintaro seed=1"}), std::nullopt);
    // Without a provenance the twelve-row file stays as it always was.
    TipSheetTexts sheet{};
    sheet[0] = {"1", "2", "3", "4", "5", "6"};
    EXPECT_EQ(formatTipFile(sheet, nullptr), formatTipFile(sheet));
    EXPECT_EQ(formatTipFile(sheet, &p), formatTipFile(sheet) + provenanceLine(p) + "\r\n");
}

TEST(TipProvenance, TheSettingsHashFollowsWhatTheCalculationReads) {
    test::ScriptedHost host;
    MainForm m(host);
    test::TempDir dir;
    m.Home = dir.str();
    const std::string start = calculationSettingsHash(m);
    EXPECT_EQ(start.size(), 16u);
    EXPECT_EQ(calculationSettingsHash(m), start);
    m.form1["UpDown1"].position += 1;   // the smallest cross sum
    const std::string crossSum = calculationSettingsHash(m);
    EXPECT_NE(crossSum, start);
    // A locked row is an input; an unlocked one is not.
    SheetRow row = sheetRow(m.form1, 3);
    for (auto* f : row.fields) f->text = "7";
    EXPECT_EQ(calculationSettingsHash(m), crossSum);
    row.label->fontColour = Colour::Red;
    EXPECT_NE(calculationSettingsHash(m), crossSum);
}
