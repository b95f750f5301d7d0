// The slip page: cross positions, markers, paper, cost and picture names.

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "output/SlipPage.h"
#include "support/TempDir.h"

namespace quintaro {
namespace {

const SlipGeometry kLayout0{14, 14, 2, 0};

TEST(SlipPage, CrossPositionsFollowTheGridOfEachStructure) {
    struct Case {
        int row, n;
        SlipStructure s;
        int top, left;
        SlipPos want;
    } cases[] = {
        {1, 1, SlipStructure::Blocks7x7, 50, 52, {52, 50}},
        {1, 7, SlipStructure::Blocks7x7, 50, 52, {133, 50}},                 // column 6: 3 pixels back
        {1, 5, SlipStructure::Blocks7x7, 50, 52, {52 + 4 * 14 - 1, 50}},     // column 4: 1 pixel back
        {1, 13, SlipStructure::Blocks7x7, 50, 52, {52 + 5 * 14 - 2, 50 + 14}},
        {2, 1, SlipStructure::Blocks7x7, 50, 52, {52, 150}},                 // lower box of column 0
        {3, 1, SlipStructure::Blocks7x7, 50, 52, {148, 50}},                 // upper box of column 1
        {12, 49, SlipStructure::Blocks7x7, 50, 52, {52 + 5 * 96 + 6 * 14 - 3, 150 + 6 * 14}},
        {1, 90, SlipStructure::Blocks7x7, 50, 52, {52 + 5 * 14 - 2, 50 + 12 * 14}},   // beyond the box
        {1, 49, SlipStructure::Line49x1, 39, 47, {47 + 48 * 14, 39}},
        {5, 1, SlipStructure::Line49x1, 39, 47, {47, 39 + 4 * 14}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + " number " + std::to_string(c.n));
        EXPECT_EQ(crossPosition(c.row, c.n, kLayout0, c.s, c.top, c.left), c.want);
    }
    // The corrections of another layout: lower row and box correction.
    const SlipGeometry g1{15, 18, 5, -7};
    EXPECT_EQ(crossPosition(4, 1, g1, SlipStructure::Blocks7x7, 47, 21),
              (SlipPos{21 + (7 * 15 - 5), 47 + 7 * 18 + 5 - 7}));
}

TEST(SlipPage, PaperOfEachChoice) {
    EXPECT_EQ(slipPaper("A4"), (SlipPaper{297, 210, false}));
    EXPECT_EQ(slipPaper("A4 Quer"), (SlipPaper{297, 210, true}));
    EXPECT_EQ(slipPaper("A5 Quer"), (SlipPaper{210, 148, true}));
    EXPECT_EQ(slipPaper("18x10,6"), (SlipPaper{180, 106, true}));
    EXPECT_FALSE(slipPaper("Letter").has_value());
    EXPECT_FALSE(slipPaper("").has_value());
}

TEST(SlipPage, CostOfDaysAndGames) {
    struct Case {
        SlipCostInput in;
        bool zeroWithoutDay;
        double want;
    } cases[] = {
        {{4, true, false, false, true, false, 0.50, 1.00}, false, 6.00},
        {{4, false, false, false, true, true, 0.50, 1.00}, false, 3.00 * 2 + 1.00},
        {{2, true, true, true, false, true, 0.50, 1.00}, false, 1.50 + 2.50 + 1.25 + 5.40 + 0.50},
        {{3, false, false, false, false, false, 0.50, 1.00}, true, 0},
        {{3, false, false, false, false, false, 0.50, 1.00}, false, 2.25 + 0.50},
        {{0, false, false, false, true, true, 0.70, 1.30}, false, 1.30},
    };
    for (const auto& c : cases) EXPECT_NEAR(slipCost(c.in, c.zeroWithoutDay), c.want, 1e-9);
    EXPECT_NEAR(slipExtraCost(3, 0.50), 7.25, 1e-9);
    EXPECT_EQ(formatSlipCost(6.0), "6,00 \xE2\x82\xAC");
    EXPECT_EQ(formatSlipCost(12.345), "12,35 \xE2\x82\xAC");
    EXPECT_EQ(formatSlipCost(0), "0,00 \xE2\x82\xAC");
}

TEST(SlipPage, FeeTextsFallBackWhenNoNumber) {
    EXPECT_DOUBLE_EQ(parseSlipFee("0,50", 9), 0.50);
    EXPECT_DOUBLE_EQ(parseSlipFee(" 1,25 ", 9), 1.25);
    EXPECT_DOUBLE_EQ(parseSlipFee("2", 9), 2.0);
    EXPECT_DOUBLE_EQ(parseSlipFee("", 0.5), 0.5);
    EXPECT_DOUBLE_EQ(parseSlipFee("abc", 1.0), 1.0);
    EXPECT_DOUBLE_EQ(parseSlipFee("1,2,3", 1.0), 1.0);
    EXPECT_DOUBLE_EQ(parseSlipFee(",", 0.5), 0.5);
    // Decimal comma only: a point makes the text no number.
    EXPECT_DOUBLE_EQ(parseSlipFee("0.75", 0.5), 0.5);
    EXPECT_DOUBLE_EQ(parseSlipFee("1.000,00", 1.0), 1.0);
}

TEST(SlipPage, PictureNames) {
    test::TempDir dir;
    EXPECT_EQ(slipPictureName(0, "", dir.str()), "schein.jpg");
    EXPECT_EQ(slipPictureName(1, "", dir.str()), "schein1.jpg");
    EXPECT_EQ(slipPictureName(12, "", dir.str()), "schein12.jpg");
    EXPECT_EQ(slipPictureName(14, "x.jpg", dir.str()), "schein.jpg");
    EXPECT_EQ(slipPictureName(13, "mein.jpg", dir.str()), "schein.jpg");   // missing: the default
    std::ofstream(dir.file("mein.jpg")) << "jpg";
    EXPECT_EQ(slipPictureName(13, "mein.jpg", dir.str()), "mein.jpg");
}

SlipPrintInput input(int layout) {
    SlipPrintInput in;
    in.layout = layout;
    in.tippTop = 50;
    in.tippLeft = 52;
    return in;
}

const SlipMark* find(const std::vector<SlipMark>& v, const std::string& name) {
    for (const auto& m : v)
        if (m.name == name) return &m;
    return nullptr;
}

TEST(SlipPage, CrossesOnlyForTipsNamedAfterTheirField) {
    SlipPrintInput in = input(0);
    in.sheet[0] = {"1", "7", "8", "9", "10", "11"};
    in.sheet[1] = {"0", "0", "0", "0", "0", "0"};   // an unfilled calculation row
    in.sheet[2] = {"3", "x", "", "", "", ""};       // no tip: no cross, no error
    in.sheet[6] = {"1", "2", "3", "4", "5", "6"};   // row 7: Edit43
    in.sheet[8] = {"", "", "", "", "", "49"};       // row 9: partly filled
    const SlipPageModel page = buildSlipPage(in);
    ASSERT_EQ(page.crosses.size(), 12u);
    EXPECT_EQ(page.crosses[0], (SlipMark{"QRLabel1", {52, 50}}));
    EXPECT_EQ(page.crosses[1], (SlipMark{"QRLabel2", {133, 50}}));
    EXPECT_EQ(page.crosses[6].name, "QRLabel43");
    EXPECT_EQ(page.crosses[6].pos, (SlipPos{52 + 3 * 96, 50}));
    EXPECT_EQ(page.crosses[11].name, "QRLabel48");
    EXPECT_EQ(page.geometry, kLayout0);
    EXPECT_EQ(filledSlipRows(in.sheet), 2);   // the cost counts the two tips
}

// A box of the built-in slips holds 1..49: a tip with a larger number would
// cross other numbers of its own or another tip's box, so it gets no cross;
// the own layout places every number by its geometry.
TEST(SlipPage, TipsWithNumbersAbove49AreLeftOutOnBuiltInLayouts) {
    const struct {
        int layout;
        SlipStructure structure;
        std::vector<int> leftOut;
        std::size_t crosses;
    } cases[] = {
        {0, SlipStructure::Blocks7x7, {1, 4}, 12},
        {1, SlipStructure::Line49x1, {1, 4}, 12},
        {12, SlipStructure::Blocks7x7, {1, 4}, 12},
        {kSlipOwnLayout, SlipStructure::Blocks7x7, {}, 24},
    };
    for (const auto& c : cases) {
        SlipPrintInput in = input(c.layout);
        in.structure = c.structure;
        in.ownGeometry = kLayout0;
        in.sheet[0] = {"5", "27", "34", "59", "60", "65"};   // would land on 10, 11 and 16 of box 2
        in.sheet[1] = {"1", "2", "3", "4", "5", "49"};       // 49 still fits
        in.sheet[3] = {"1", "2", "3", "4", "5", "90"};
        in.sheet[4] = {"44", "45", "46", "47", "48", "49"};
        const SlipPageModel page = buildSlipPage(in);
        EXPECT_EQ(page.rowsLeftOut, c.leftOut) << c.layout;
        EXPECT_EQ(slipRowsLeftOut(in.sheet, c.layout), c.leftOut) << c.layout;
        EXPECT_EQ(page.crosses.size(), c.crosses) << c.layout;
        EXPECT_EQ(crossedSlipRows(in.sheet, c.layout), static_cast<int>(c.crosses / 6)) << c.layout;
        for (const SlipMark& m : page.crosses)   // no cross of row 1 or row 4
            EXPECT_TRUE(c.layout == kSlipOwnLayout || (m.name != "QRLabel1" && m.name != "QRLabel19")) << m.name;
    }
    // The own layout keeps the formula, beyond the box as well.
    SlipPrintInput own = input(kSlipOwnLayout);
    own.ownGeometry = kLayout0;
    own.sheet[0] = {"5", "27", "34", "59", "60", "90"};
    const SlipPageModel page = buildSlipPage(own);
    ASSERT_EQ(page.crosses.size(), 6u);
    EXPECT_EQ(page.crosses[5].pos, crossPosition(1, 90, kLayout0, SlipStructure::Blocks7x7, 50, 52));
    EXPECT_EQ(slipRowList({1, 4, 11}), "1, 4, 11");
}

TEST(SlipPage, MarkersOfDaysAndGames) {
    // Layout 0, Saturday only, Spiel 77 yes, Super 6 greyed, Glücksspirale no.
    SlipPrintInput in = input(0);
    in.samstag = true;
    in.spiel77 = GameMark::Yes;
    in.super6 = GameMark::Neither;
    in.glueck = GameMark::No;
    SlipPageModel page = buildSlipPage(in);
    std::vector<SlipMark> want = {{"Samstag", {52 + 453, 50 + 229}},
                                  {"Spiel77Ja", {52 + 165, 50 + 258}},
                                  {"GlueckNein", {52 + 454, 50 + 258}}};
    EXPECT_EQ(page.markers, want);

    // Greyed Spiel 77 prints neither of its markers; both days in layout 0
    // keep their own spots.
    in.spiel77 = GameMark::Neither;
    in.super6 = GameMark::No;
    in.mittwoch = true;
    page = buildSlipPage(in);
    EXPECT_EQ(find(page.markers, "Spiel77Ja"), nullptr);
    EXPECT_EQ(find(page.markers, "Spiel77Nein"), nullptr);
    ASSERT_NE(find(page.markers, "Super6nein"), nullptr);
    EXPECT_EQ(find(page.markers, "Samstag")->pos, (SlipPos{52 + 453, 50 + 229}));
    EXPECT_EQ(find(page.markers, "Mittwoch")->pos, (SlipPos{52 + 535, 50 + 229}));
}

TEST(SlipPage, LayoutOneSharesTheDaySpotAndNeverMarksGluecksspirale) {
    for (GameMark g : {GameMark::Yes, GameMark::No}) {
        SlipPrintInput in = input(1);
        in.samstag = in.mittwoch = true;
        in.glueck = g;
        const SlipPageModel page = buildSlipPage(in);
        EXPECT_EQ(find(page.markers, "Glueck"), nullptr);
        EXPECT_EQ(find(page.markers, "GlueckNein"), nullptr);
        EXPECT_EQ(find(page.markers, "Samstag")->pos, (SlipPos{52 + 342, 50 + 283}));
        EXPECT_EQ(find(page.markers, "Mittwoch")->pos, (SlipPos{52 + 342, 50 + 283}));
    }
    SlipPrintInput in = input(1);
    in.mittwoch = true;
    EXPECT_EQ(find(buildSlipPage(in).markers, "Mittwoch")->pos, (SlipPos{52 + 385, 50 + 283}));
}

TEST(SlipPage, LayoutsWithoutOwnGluecksspiraleSpotUseTheCommonOne) {
    for (int layout : {3, 6, 9}) {
        SlipPrintInput in = input(layout);
        in.glueck = GameMark::Yes;
        EXPECT_EQ(find(buildSlipPage(in).markers, "Glueck")->pos, (SlipPos{52 + 297, 50 + 250})) << layout;
    }
    for (int layout = 0; layout <= 12; ++layout) {
        const SlipLayout* l = builtInSlipLayout(layout);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->markers.bothDays.has_value(), layout != 0) << layout;
    }
    EXPECT_EQ(builtInSlipLayout(13), nullptr);
    EXPECT_EQ(builtInSlipLayout(-1), nullptr);
}

TEST(SlipPage, OwnLayoutTakesGeometryAndMarkersFromTheInput) {
    SlipPrintInput in = input(13);
    in.ownGeometry = {20, 10, 0, 0};
    in.ownMarkers.Samstag = {1, 2};
    in.ownMarkers.Mittwoch = {3, 4};
    in.ownMarkers.bothDays = SlipPos{5, 6};
    in.samstag = in.mittwoch = true;
    in.sheet[0] = {"9", "10", "11", "12", "13", "14"};
    ASSERT_FALSE(buildSlipPage(in).crosses.empty());
    const SlipPageModel page = buildSlipPage(in);
    EXPECT_EQ(page.crosses[0].pos, (SlipPos{52 + 20, 50 + 10}));
    EXPECT_EQ(find(page.markers, "Samstag")->pos, (SlipPos{57, 56}));
    EXPECT_EQ(find(page.markers, "Mittwoch")->pos, (SlipPos{57, 56}));
}

TEST(SlipPage, PictureOnlyWhenAskedFor) {
    SlipPrintInput in = input(0);
    in.pictureFile = "/x/schein.jpg";
    EXPECT_EQ(buildSlipPage(in).picture, "");
    in.showPicture = true;
    EXPECT_EQ(buildSlipPage(in).picture, "/x/schein.jpg");
}

}  // namespace
}  // namespace quintaro
