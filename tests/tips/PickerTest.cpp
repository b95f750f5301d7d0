/*
 * Drives the number picker window through MainForm's dispatch with scripted host answers, covering
 * weight clicks, the timed random draw, and saving and loading weight list files. Each test builds
 * a Picker whose Home is a fresh temporary directory. A box's weight is its hint text and its tick
 * is the checked flag; the helpers read and set these directly, and leftClick flips the flag
 * before sending Click as the window layer would. RecordingHost logs each file dialog request
 * before handing it to ScriptedHost, which supplies the queued answers.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/AtomicFile.h"
#include "app/MainForm.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"

using namespace quintaro;

namespace {

// Records every open and save request so tests can check the filter, default extension and
// proposed file name, then forwards it so the scripted answers still apply.
struct RecordingHost : test::ScriptedHost {
    std::vector<FileDialogRequest> requests;
    std::optional<std::string> openFileDialog(const FileDialogRequest& r) override {
        requests.push_back(r);
        return ScriptedHost::openFileDialog(r);
    }
    std::optional<std::string> saveFileDialog(const FileDialogRequest& r) override {
        requests.push_back(r);
        return ScriptedHost::saveFileDialog(r);
    }
};

struct Picker {
    test::TempDir dir;
    RecordingHost host;
    // m is declared after host, so host is built first and outlives m, which keeps a reference to
    // it.
    MainForm m{host};
    Picker() { m.Home = dir.str(); }
    Control& box(int n) { return m.form6["CheckBox" + std::to_string(n)]; }
    void set(int n, bool checked, const std::string& weight) {
        box(n).checked = checked;
        box(n).hint = weight;
    }
    // A left click: the window layer toggles the box, then reports the click
    // and the release.
    void leftClick(int n) {
        box(n).checked = !box(n).checked;
        // The click must be handled; the release is sent as well but its result is not checked.
        ASSERT_TRUE(m.dispatch("Form6", box(n).name, Event::Click));
        m.dispatch("Form6", box(n).name, Event::MouseUp);
    }
    // A right click does not toggle the box.
    void rightClick(int n) { ASSERT_TRUE(m.dispatch("Form6", box(n).name, Event::RightClick)); }
    // at() throws when the status bar has no panel, which fails the test instead of reading past
    // the end.
    std::string status() { return m.form6["StatusBar1"].panels.at(0); }
    std::set<int> ticked() {
        std::set<int> s;
        for (int n = 1; n <= 90; ++n)
            if (box(n).checked) s.insert(n);
        return s;
    }
};

}  // namespace

// Worked: a ticked box at "3" is cleared by a left click with 3 kept, and the next left ticks it
// at 4; right clicks on ticked "3" give 2 then 1, and on "1" clear the box to 0. A left click on
// an unticked box whose weight is no number or negative leaves it clear at 0, while weight 0 ticks
// it at 1.
TEST(PickerWeights, LeftAndRightClicks) {
    struct Step {
        bool right;
        bool checkedAfter;
        const char* weightAfter;
    };
    struct Case {
        const char* what;
        bool checked;
        const char* weight;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"left clears a ticked box and keeps its weight, the next left adds one", true, "3",
         {{false, false, "3"}, {false, true, "4"}}},
        {"right on weight 1 clears the box", true, "1", {{true, false, "0"}}},
        {"right takes one off and keeps the box", true, "3", {{true, true, "2"}, {true, true, "1"}}},
        {"right on an unticked box changes nothing", false, "2", {{true, false, "2"}}},
        {"left after a right click adds again", true, "2", {{true, true, "1"}, {false, false, "1"}, {false, true, "2"}}},
        {"ticking weight 0 gives 1", false, "0", {{false, true, "1"}}},
        {"a weight that is no number becomes 0", false, "x7", {{false, false, "0"}}},
        {"a negative weight becomes 0", false, "-5", {{false, false, "0"}}},
        {"right on a loaded non-number clears it", true, "abc", {{true, false, "0"}}},
    };
    for (const Case& c : cases) {
        Picker p;
        p.set(17, c.checked, c.weight);
        for (const Step& s : c.steps) {
            if (s.right)
                p.rightClick(17);
            else
                p.leftClick(17);
            EXPECT_EQ(p.box(17).checked, s.checkedAfter) << c.what;
            EXPECT_EQ(p.box(17).hint, s.weightAfter) << c.what;
        }
        // After any sequence the status panel names the box's final weight text.
        EXPECT_EQ(p.status(), std::string("Die Zahl 17 geht mit der Gewichtung ") + p.box(17).hint +
                                  " in die Berechnung ein")
            << c.what;
    }
}

TEST(PickerWeights, MouseMoveShowsTheWeightAndDrawingFreezesWeights) {
    Picker p;
    p.set(42, true, "5");
    // Hovering only writes the current hint into the status line.
    ASSERT_TRUE(p.m.dispatch("Form6", "CheckBox42", Event::MouseMove));
    EXPECT_EQ(p.status(), "Die Zahl 42 geht mit der Gewichtung 5 in die Berechnung ein");

    // Worked: without the timer the two left clicks would clear the box and then tick it at 6;
    // with the draw running the weight stays 5.
    p.m.form6["Timer1"].enabled = true;   // the random draw runs
    p.leftClick(42);
    p.leftClick(42);
    EXPECT_EQ(p.box(42).hint, "5");
}

TEST(PickerRandomDraw, SevenPressesFreezeOnePositionEachAndStop) {
    Picker p;
    // A fixed seed makes the drawn numbers repeat from run to run.
    p.m.random.setSeed(12345);
    auto press = [&] { ASSERT_TRUE(p.m.dispatch("Form6", "BitBtn4", Event::Click)); };
    auto tick = [&](int times) {
        for (int i = 0; i < times; ++i) ASSERT_TRUE(p.m.dispatch("Form6", "Timer1", Event::Timer));
    };
    p.set(5, true, "7");
    // The first press starts the timer at interval 25, clears every box, and box 5's weight goes
    // from 7 back to 1.
    press();
    EXPECT_TRUE(p.m.form6["Timer1"].enabled);
    EXPECT_EQ(p.m.form6["Timer1"].interval, 25);
    EXPECT_TRUE(p.ticked().empty());
    EXPECT_EQ(p.box(5).hint, "1");

    // The first tick ticks six boxes and sets the caption to "1 Stopp".
    tick(1);
    EXPECT_EQ(p.m.form6["BitBtn4"].caption, "1 Stopp");
    EXPECT_EQ(p.ticked().size(), 6u);
    // After press k, positions 1 to k-1 of Tippreihe hold still over five ticks while some later
    // position of 1 to 6 changes, and six boxes stay ticked after each tick.
    for (int press_ = 2; press_ <= 6; ++press_) {
        press();
        const int frozen = press_ - 1;   // positions 1..frozen no longer move
        std::array<int, 27> before = p.m.picker.Tippreihe;
        bool moved = false;
        for (int i = 0; i < 5; ++i) {
            tick(1);
            for (int k = 1; k <= frozen; ++k) EXPECT_EQ(p.m.picker.Tippreihe[k], before[k]) << press_;
            for (int k = frozen + 1; k <= 6; ++k) moved |= p.m.picker.Tippreihe[k] != before[k];
            EXPECT_EQ(p.ticked().size(), 6u);
        }
        EXPECT_TRUE(moved) << "the free positions keep changing";
        EXPECT_EQ(p.m.form6["BitBtn4"].caption, std::to_string(press_) + " Stopp");
    }
    const std::array<int, 27> last = p.m.picker.Tippreihe;
    // The seventh press stops the timer, restores the caption and sets Losgeht back to 1;
    // positions 1 to 6 must be distinct and match the ticked boxes, each coloured yellow.
    press();   // the seventh press stops
    EXPECT_FALSE(p.m.form6["Timer1"].enabled);
    EXPECT_EQ(p.m.form6["BitBtn4"].caption, "Zufall");
    EXPECT_EQ(p.m.picker.Losgeht, 1);
    const std::set<int> shown(last.begin() + 1, last.begin() + 7);
    EXPECT_EQ(shown.size(), 6u);
    EXPECT_EQ(p.ticked(), shown);
    for (int n : shown) EXPECT_EQ(p.box(n).colour, Colour::Yellow);
}

TEST(PickerRandomDraw, PressesFasterThanTheTimerStillGiveSixNumbers) {
    Picker p;
    p.m.random.setSeed(7);
    // Seven presses with no tick between them still end with the timer off and six numbers ticked.
    for (int i = 0; i < 7; ++i) p.m.dispatch("Form6", "BitBtn4", Event::Click);
    EXPECT_FALSE(p.m.form6["Timer1"].enabled);
    EXPECT_EQ(p.ticked().size(), 6u);
}

TEST(PickerRandomDraw, ClosingStopsTheDraw) {
    Picker p;
    p.m.dispatch("Form6", "BitBtn4", Event::Click);
    p.m.dispatch("Form6", "Timer1", Event::Timer);
    // Press, tick, press leaves Losgeht at 2; closing Form6 must stop the timer and reset caption
    // and Losgeht as the seventh press does.
    p.m.dispatch("Form6", "BitBtn4", Event::Click);
    ASSERT_EQ(p.m.picker.Losgeht, 2);
    ASSERT_TRUE(p.m.dispatch("Form6", "Form6", Event::Close));
    EXPECT_FALSE(p.m.form6["Timer1"].enabled);
    EXPECT_EQ(p.m.form6["BitBtn4"].caption, "Zufall");
    EXPECT_EQ(p.m.picker.Losgeht, 1);
}

TEST(PickerListFile, SaveWritesNinetyLinesWithTheWeightsOfTheTickedNumbers) {
    Picker p;
    // Unticked boxes carry 4 to show that only ticked numbers write their weight.
    for (int n = 1; n <= 90; ++n) p.set(n, false, "4");
    p.set(3, true, "2");
    p.set(90, true, "1");
    p.set(50, true, "");   // ticked without weight: saved as 1
    const std::string path = p.dir.file("liste.klw");
    // One queued answer, taken by the save dialog.
    p.host.fileAnswers = {path};
    ASSERT_TRUE(p.m.dispatch("Form6", "SpeedButton1", Event::Click));
    ASSERT_EQ(p.host.requests.size(), 1u);
    EXPECT_EQ(p.host.requests[0].filter, "Werteliste|*.klw");
    EXPECT_EQ(p.host.requests[0].defaultExt, "klw");
    EXPECT_EQ(p.host.requests[0].fileName, "20260524.klw");
    std::string expected;
    // Expected file: ninety CRLF lines, line n empty unless n is ticked; 3 writes 2, while 50 and
    // 90 write 1.
    for (int n = 1; n <= 90; ++n) expected += (n == 3 ? "2" : n == 50 || n == 90 ? "1" : "") + std::string("\r\n");
    EXPECT_EQ(readWholeFile(path), expected);
    // The save also writes 1 back into box 50's empty hint.
    EXPECT_EQ(p.box(50).hint, "1");
    // No temporary sibling file may remain after the save.
    EXPECT_FALSE(fileExists(path + ".tmp"));

    // Cancelling the dialog writes nothing.
    p.set(3, true, "9");
    // The only queued answer went to the first save, so this dialog is the cancelled one; the file
    // must keep its content and not record 9 for number 3.
    p.m.dispatch("Form6", "SpeedButton1", Event::Click);
    EXPECT_EQ(readWholeFile(path), expected);
}

TEST(PickerListFile, LoadingAShortFileTicksOnlyItsLines) {
    Picker p;
    // All boxes start ticked at 3, so the load has to clear and reset them visibly.
    for (int n = 1; n <= 90; ++n) p.set(n, true, "3");
    const std::string path = p.dir.file("kurz.klw");
    writeFileAtomically(path, "2\r\n\r\nx7\r\n4\r\n12\r\n");
    p.host.fileAnswers = {path};
    ASSERT_TRUE(p.m.dispatch("Form6", "SpeedButton2", Event::Click));
    EXPECT_EQ(p.host.requests.at(0).fileName, "20260524.klw");
    EXPECT_EQ(p.ticked(), (std::set<int>{1, 3, 4, 5}));
    EXPECT_EQ(p.box(1).hint, "2");
    EXPECT_EQ(p.box(2).hint, "1");
    EXPECT_EQ(p.box(3).hint, "x7");   // kept as read
    EXPECT_EQ(p.box(5).hint, "12");
    for (int n = 6; n <= 90; ++n) EXPECT_EQ(p.box(n).hint, "1") << n;
    // The status line and a later weight click cope with the non-number.
    p.m.dispatch("Form6", "CheckBox3", Event::MouseMove);
    EXPECT_EQ(p.status(), "Die Zahl 3 geht mit der Gewichtung x7 in die Berechnung ein");
    // A right click on the non-number clears the box and sets its weight to 0.
    p.rightClick(3);
    EXPECT_EQ(p.box(3).hint, "0");
    EXPECT_FALSE(p.box(3).checked);
}

// A UTF-8 list file may hold a broken sequence; "C0 8A" once came out of the
// save as a line break and moved the weights of all later numbers by one line.
TEST(PickerListFile, BrokenUtf8InAWeightSavesAsOneLine) {
    Picker p;
    const std::string path = p.dir.file("utf8.klw");
    // Four lines after the byte-order mark; the second carries two broken sequences.
    writeFileAtomically(path, "\xEF\xBB\xBF" "1\r\n2\xC0\x8A" "3\xE0\x80\x8A\r\n\r\n4\r\n");
    // Two answers: the load reads the file, then the save writes over the same path.
    p.host.fileAnswers = {path, path};
    ASSERT_TRUE(p.m.dispatch("Form6", "SpeedButton2", Event::Click));
    ASSERT_TRUE(p.m.dispatch("Form6", "SpeedButton1", Event::Click));
    std::string expected = "1\r\n2?3?\r\n\r\n4\r\n";
    for (int n = 5; n <= 90; ++n) expected += "\r\n";
    EXPECT_EQ(readWholeFile(path), expected);
}

TEST(PickerListFile, UnreadableFileIsReportedAndChangesNothing) {
    Picker p;
    // Loading a file that does not exist reports one error and leaves box 8 ticked at weight 2.
    p.set(8, true, "2");
    p.host.fileAnswers = {p.dir.file("fehlt.klw")};
    p.m.dispatch("Form6", "SpeedButton2", Event::Click);
    EXPECT_EQ(p.host.errors.size(), 1u);
    EXPECT_TRUE(p.box(8).checked);
    EXPECT_EQ(p.box(8).hint, "2");

    // Saving into a folder that does not exist reports a second error.
    p.host.fileAnswers = {p.dir.file("kein/ordner/liste.klw")};
    p.m.dispatch("Form6", "SpeedButton1", Event::Click);
    EXPECT_EQ(p.host.errors.size(), 2u);
}
