#include <gtest/gtest.h>

#include <cstdio>

#include "app/MainForm.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"
#include "tips/Sheet.h"

using namespace quintaro;

namespace {

using T6 = std::array<std::string, 6>;

struct Sheet {
    test::TempDir dir;
    test::ScriptedHost host;
    MainForm m{host};
    Sheet() {
        m.Home = dir.str();
        std::vector<std::string> msgs;
        for (int i = 0; i < 60; ++i) msgs.push_back("msg" + std::to_string(i));
        m.Memo2.replace(msgs);
    }
    SheetRow row(int r) { return sheetRow(m.form1, r); }
    void fill(int r, const T6& t) {
        for (int i = 0; i < 6; ++i) row(r).fields[i]->text = t[i];
    }
    T6 texts(int r) { return row(r).texts(); }
    Control& box(int n) { return m.form6["CheckBox" + std::to_string(n)]; }
    // Types into a field as the window layer reports it.
    std::string type(const std::string& field, const std::string& text) {
        m.form1[field].text = text;
        EXPECT_TRUE(m.dispatch("Form1", field, Event::Change)) << field;
        return m.form1[field].text;
    }
};

}  // namespace

TEST(SheetMapping, MatchesTheControlsOfTheMainWindow) {
    Sheet s;
    const int firsts[12] = {1, 7, 13, 19, 25, 31, 43, 49, 56, 62, 68, 74};
    int fields = 0;
    for (int r = 1; r <= 12; ++r) {
        SheetRow row = s.row(r);
        EXPECT_EQ(row.fields[0]->name, "Edit" + std::to_string(firsts[r - 1]));
        EXPECT_EQ(row.fields[5]->name, "Edit" + std::to_string(firsts[r - 1] + 5));
        EXPECT_EQ(row.label->caption, std::to_string(r) + ". Tipp");
        EXPECT_EQ(row.pick->name, "Tipp" + std::to_string(r) + "Edit");
        for (Control* f : row.fields) {
            EXPECT_EQ(f->kind, Kind::Edit);
            EXPECT_EQ(sheetRowOfField(f->name), r);
            ++fields;
        }
        EXPECT_EQ(row.hit->kind, Kind::Label);
        EXPECT_EQ(row.qs->kind, Kind::Label);
    }
    EXPECT_EQ(fields, 72);
    EXPECT_EQ(s.row(9).label->name, "Label62");
    EXPECT_EQ(s.row(10).label->name, "Label61");
    for (const char* other : {"Edit37", "Edit42", "Edit55", "Edit80", "Edit0", "Edit007", "Edit", "Label28"})
        EXPECT_EQ(sheetRowOfField(other), 0) << other;
}

TEST(SheetInput, FieldsKeepOnlyNumbersFrom1To90) {
    Sheet s;
    const std::pair<const char*, const char*> cases[] = {
        {"007", "7"}, {"1", "1"},  {"90", "90"}, {"+5", "5"}, {"91", ""},         {"0", ""},
        {"-3", ""},   {"x", ""},   {" ", ""},    {"", ""},    {"7x", ""},         {"4.5", ""},
        {"99999999999999999999", ""},
    };
    for (auto [typed, kept] : cases) EXPECT_EQ(s.type("Edit13", typed), kept) << typed;
    // Every one of the 72 fields is checked the same way.
    for (int r = 1; r <= 12; ++r)
        for (int c = 1; c <= 6; ++c) EXPECT_EQ(s.type(sheetFieldName(r, c), "042"), "42");
}

TEST(SheetInput, EqualNumbersInOneRowAreAccepted) {
    Sheet s;
    for (int c = 1; c <= 6; ++c) EXPECT_EQ(s.type(sheetFieldName(2, c), "5"), "5");
    s.m.sortieren = true;
    ASSERT_TRUE(s.m.dispatch("Form1", "Edit7", Event::Exit));
    EXPECT_EQ(s.texts(2), (T6{"5", "5", "5", "5", "5", "5"}));
    EXPECT_EQ(s.row(2).qs->caption, "30");
}

TEST(SheetLocks, ClickingTheLabelTogglesTheLock) {
    Sheet s;
    Control& label = *s.row(10).label;
    EXPECT_FALSE(s.row(10).locked());   // design state: free
    ASSERT_TRUE(s.m.dispatch("Form1", "Label61", Event::Click));
    EXPECT_EQ(label.fontColour, Colour::Red);
    s.m.dispatch("Form1", "Label61", Event::Click);
    EXPECT_EQ(label.fontColour, Colour::WindowText);
    s.m.dispatch("Form1", "Label61", Event::Click);
    EXPECT_TRUE(s.row(10).locked());
    EXPECT_FALSE(s.row(9).locked());
}

TEST(SheetClearing, KeepsLockedRowsAndAsksFirst) {
    Sheet s;
    s.m.Zahl = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    s.m.sortieren = true;
    for (int r = 1; r <= 12; ++r) s.fill(r, {"1", "2", "3", std::to_string(10 + r), "50", "60"});
    s.m.Komplettcheck();
    s.m.dispatch("Form1", s.row(2).label->name, Event::Click);
    s.m.dispatch("Form1", s.row(5).label->name, Event::Click);

    // "No" keeps everything.
    s.host.messageAnswers = {ModalResult::No};
    ASSERT_TRUE(s.m.dispatch("Form1", "SpeedButton11", Event::Click));
    ASSERT_EQ(s.host.messages, std::vector<std::string>{"msg50"});
    EXPECT_EQ(s.texts(1)[0], "1");

    ASSERT_TRUE(s.m.dispatch("Form1", "SpeedButton11", Event::Click));   // answered Yes
    for (int r = 1; r <= 12; ++r) {
        SheetRow row = s.row(r);
        const bool kept = r == 2 || r == 5;
        const T6 full{"1", "2", "3", std::to_string(10 + r), "50", "60"};
        EXPECT_EQ(row.texts(), kept ? full : T6{}) << r;
        EXPECT_EQ(row.hit->caption, kept ? "3" : "") << r;
        EXPECT_EQ(row.qs->caption, kept ? std::to_string(126 + r) : "") << r;
        EXPECT_EQ(row.fields[0]->colour, kept ? Colour::Lime : Colour::Window) << r;
    }
}

TEST(SheetPicking, OkWritesTheTickedNumbersLowestFirst) {
    struct Case {
        const char* what;
        int row;
        std::vector<int> ticked;
        T6 before, after;
    };
    const Case cases[] = {
        {"three ticked", 9, {33, 7, 12}, {"1", "2", "3", "4", "5", "6"}, {"7", "12", "33", "4", "5", "6"}},
        {"four of six", 10, {80, 20, 40, 60}, {"1", "2", "3", "4", "5", "6"}, {"20", "40", "60", "80", "5", "6"}},
        {"eight: the six lowest", 1, {90, 8, 7, 6, 5, 4, 3, 2}, {"", "", "", "", "", ""}, {"2", "3", "4", "5", "6", "7"}},
    };
    for (const Case& c : cases) {
        Sheet s;
        s.fill(c.row, c.before);
        std::string caption;
        s.host.modal["Form6"] = [&] {
            caption = s.m.form6.self().caption;
            for (int n = 1; n <= 90; ++n) s.box(n).checked = false;   // the row's old numbers unticked
            for (int n : c.ticked) s.box(n).checked = true;
            return ModalResult::Ok;
        };
        ASSERT_TRUE(s.m.dispatch("Form1", pickButtonName(c.row), Event::Click));
        EXPECT_EQ(caption, std::to_string(c.row) + ". msg24") << c.what;
        EXPECT_EQ(s.texts(c.row), c.after) << c.what;
        for (int r = 1; r <= 12; ++r)
            if (r != c.row) EXPECT_EQ(s.texts(r), T6{}) << c.what << " row " << r;
    }
}

TEST(SheetPicking, OpensInRowModeWithTheRowMarkedAndReturnsToListMode) {
    Sheet s;
    s.fill(4, {"12", "5", "", "40", "41", "42"});
    s.box(77).hint = "9";
    s.box(77).checked = true;
    s.m.form6["BitBtn4"].visible = false;
    std::vector<int> marked;
    bool rowMode = false;
    s.host.modal["Form6"] = [&] {
        for (int n = 1; n <= 90; ++n) {
            Control& b = s.box(n);
            EXPECT_EQ(b.hint, "0");
            EXPECT_EQ(b.caption, std::to_string(n));
            if (b.checked) {
                marked.push_back(n);
                EXPECT_EQ(b.colour, Colour::Yellow);
            } else {
                EXPECT_EQ(b.colour, Colour::InfoBk);
            }
        }
        rowMode = s.m.form6["BitBtn4"].visible && !s.m.form6["BitBtn3"].visible && s.m.picker.MaxTipp == 6;
        s.box(30).checked = true;   // a change the user then abandons
        return ModalResult::Cancel;
    };
    s.m.dispatch("Form1", "Tipp4Edit", Event::Click);
    EXPECT_EQ(marked, (std::vector<int>{5, 12}));   // the empty third field ends the marking
    EXPECT_TRUE(rowMode);
    EXPECT_EQ(s.texts(4), (T6{"12", "5", "", "40", "41", "42"}));
    EXPECT_TRUE(s.m.form6["BitBtn3"].visible);
    EXPECT_FALSE(s.m.form6["BitBtn4"].visible);
    EXPECT_EQ(s.m.form6.self().caption, "msg59");
    for (int n = 1; n <= 90; ++n) EXPECT_EQ(s.box(n).colour, Colour::InfoBk) << n;
}

TEST(SheetRowCount, StaysEvenFrom2To12AndInStepWithTheEdit) {
    Sheet s;
    const std::pair<const char*, int> typed[] = {{"8", 8}, {"7", 6}, {"13", 12}, {"1", 2}, {"-4", 2}, {"x", 2}, {"10", 10}};
    for (auto [text, pos] : typed) {
        s.m.Edit80.text = text;
        ASSERT_TRUE(s.m.dispatch("Form1", "Edit80", Event::Change));
        EXPECT_EQ(s.m.UpDown8.position, pos) << text;
    }
    s.m.Edit80.text = "x";
    s.m.dispatch("Form1", "Edit80", Event::Exit);
    EXPECT_EQ(s.m.Edit80.text, "10");
    // A step of the spinner: the window layer sets the position and the edit's
    // text, then reports the change of both.
    s.m.UpDown8.position = 5;   // a position the spinner itself would not reach
    s.m.Edit80.text = "5";
    ASSERT_TRUE(s.m.dispatch("Form1", "Edit80", Event::Change));
    ASSERT_TRUE(s.m.dispatch("Form1", "UpDown8", Event::Change));
    EXPECT_EQ(s.m.UpDown8.position, 4);
    EXPECT_EQ(s.m.Edit80.text, "4");
}

// ---- undo of the sheet ----

TEST(SheetUndo, ClearingCanBeUndoneWithItsLocksAndOnlyOnce) {
    Sheet s;
    s.m.sortieren = true;
    auto msgs = s.m.Memo2.lines();
    msgs.resize(120);
    msgs[110] = "undo-hint";
    msgs[111] = "undone";
    s.m.Memo2.replace(msgs);
    s.fill(1, {"1", "2", "3", "4", "5", "6"});
    s.fill(2, {"7", "8", "9", "10", "11", "12"});
    s.m.Label30Click(*s.row(2).label);   // row 2 locked
    EXPECT_FALSE(s.m.form1["Rueckgaengig1"].enabled);

    s.m.dispatch("Form1", "SpeedButton11", Event::Click);   // asks, the host answers Yes
    EXPECT_EQ(s.texts(1), (T6{"", "", "", "", "", ""}));
    EXPECT_TRUE(s.m.form1["Rueckgaengig1"].enabled);
    s.m.Label30Click(*s.row(2).label);   // unlocked afterwards

    s.m.dispatch("Form1", "Rueckgaengig1", Event::Click);
    EXPECT_EQ(s.texts(1), (T6{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(s.texts(2), (T6{"7", "8", "9", "10", "11", "12"}));
    EXPECT_TRUE(s.row(2).locked());
    EXPECT_EQ(s.m.StatusBar1.panels.at(1), "undone");
    EXPECT_FALSE(s.m.form1["Rueckgaengig1"].enabled);

    // Nothing more to undo: a second Ctrl+Z changes nothing.
    s.fill(1, {"20", "21", "22", "23", "24", "25"});
    s.m.dispatch("Form1", "Rueckgaengig1", Event::Click);
    EXPECT_EQ(s.texts(1), (T6{"20", "21", "22", "23", "24", "25"}));
}

TEST(SheetUndo, NestedCommandsKeepOneStepAndACommandThatChangesNothingKeepsNone) {
    Sheet s;
    s.fill(1, {"1", "2", "3", "4", "5", "6"});
    {
        SheetUndoScope outer(s.m, true);
        {
            SheetUndoScope inner(s.m, true);
            s.fill(1, {"7", "8", "9", "10", "11", "12"});
        }
        EXPECT_EQ(s.m.sheetUndo.size(), 1u);
        s.fill(1, {"13", "14", "15", "16", "17", "18"});
    }
    ASSERT_EQ(s.m.sheetUndo.size(), 1u);
    EXPECT_EQ(s.m.sheetUndo.back().fields[0], "1");
    { SheetUndoScope unchanged(s.m, true); }
    EXPECT_EQ(s.m.sheetUndo.size(), 1u);
    // The steps are bounded; the oldest go first.
    for (int i = 0; i < 30; ++i) {
        SheetUndoScope step(s.m, false);
        s.fill(3, {std::to_string(i + 1), "2", "3", "4", "5", "6"});
    }
    EXPECT_EQ(s.m.sheetUndo.size(), kSheetUndoSteps);
}

TEST(SheetUndo, LoadingATipFileCanBeUndone) {
    Sheet s;
    s.m.sortieren = true;
    s.fill(4, {"4", "14", "24", "34", "44", "54"});
    const std::string file = s.dir.str() + "t.klt";
    {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        std::fputs("1,2,3,4,5,6\r\n", f);
        std::fclose(f);
    }
    s.m.Textladen(file);
    EXPECT_EQ(s.texts(1), (T6{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(s.texts(4), (T6{"", "", "", "", "", ""}));
    s.m.Rueckgaengig1Click();
    EXPECT_EQ(s.texts(1), (T6{"", "", "", "", "", ""}));
    EXPECT_EQ(s.texts(4), (T6{"4", "14", "24", "34", "44", "54"}));
}

TEST(SheetTips, OnlySixNumbersFrom1To90AreATip) {
    EXPECT_TRUE(isTipRow({"1", "2", "3", "4", "5", "90"}));
    for (const T6& row : {T6{"0", "0", "0", "0", "0", "0"}, T6{"", "", "", "", "", ""},
                          T6{"1", "2", "3", "4", "5", ""}, T6{"1", "2", "3", "4", "5", "91"},
                          T6{"1", "2", "x", "4", "5", "6"}})
        EXPECT_FALSE(isTipRow(row)) << row[0] << "," << row[5];
}
