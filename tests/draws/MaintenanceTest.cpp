// Manual entry ("Eingeben") and deletion ("Löschen") of draws.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "app/AtomicFile.h"
#include "app/MainForm.h"
#include "app/TextCodec.h"
#include "draws/DrawFile.h"
#include "support/FileSizeLimit.h"
#include "support/Draws.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"

using namespace quintaro;

namespace {

using test::draw;

const double kThu1985 = encodeDate(1985, 12, 26);
const double kWed1986 = encodeDate(1986, 1, 1);
const double kWedJune1986 = encodeDate(1986, 6, 4);   // the first Wednesday that stays
double may(int d) { return encodeDate(2026, 5, d); }

const TZiehung kThu = draw(kThu1985, {1, 2, 3, 4, 5, 6, 7, 0});
const TZiehung kWed = draw(kWed1986, {2, 3, 4, 5, 6, 7, 8, 0});
const TZiehung kWedJune = draw(kWedJune1986, {3, 4, 5, 6, 7, 8, 9, 0});
const TZiehung k19 = draw(may(19), {1, 12, 23, 34, 45, 56, 67, 78});
const TZiehung k21 = draw(may(21), {11, 12, 13, 14, 15, 16, 17, 18});
const TZiehung k23 = draw(may(23), {21, 22, 23, 24, 25, 26, 27, 28});

struct Dialog {
    double date = 0;
    std::array<std::string, 8> texts;
    std::array<int, 8> positions{};
};

struct Maint {
    test::TempDir dir;
    test::ScriptedHost host;
    MainForm m{host};
    std::vector<Dialog> presets;   // what each entry dialog showed

    explicit Maint(const std::vector<TZiehung>& stored) {
        m.Home = dir.str();
        DrawFile::rewrite(m.drawFilePath(), stored);
        m.sortieren = true;
    }
    std::vector<TZiehung> file() { return DrawFile::read(m.drawFilePath()).draws; }
    std::string bytes() { return readWholeFile(m.drawFilePath()); }
    void show(double day) {
        MainForm::setPickerDate(m.DateTimePicker1, day);
        m.SpeedButton5Click();
    }
    // Presses "Eingeben"; the dialog answers `result` after filling in `entry`
    // (texts as typed; an empty text leaves the field as it is).
    void enter(double date, std::array<std::string, 8> texts, ModalResult result = ModalResult::Ok) {
        host.modal["Form3"] = [this, date, texts, result] {
            Dialog shown;
            shown.date = m.form3["DateTimePicker1"].date;
            for (int i = 0; i < 8; ++i) {
                shown.texts[static_cast<std::size_t>(i)] = m.form3["Edit" + std::to_string(i + 1)].text;
                shown.positions[static_cast<std::size_t>(i)] = m.form3["UpDown" + std::to_string(i + 1)].position;
            }
            presets.push_back(shown);
            m.form3["DateTimePicker1"].date = date;
            for (int i = 0; i < 8; ++i) {
                const std::string& t = texts[static_cast<std::size_t>(i)];
                if (t.empty()) continue;
                m.form3["Edit" + std::to_string(i + 1)].text = t;
                m.form3["UpDown" + std::to_string(i + 1)].position = std::stoi(t);
            }
            return result;
        };
        m.dispatch("Form1", "BitBtn8", Event::Click);
    }
    void enter(const TZiehung& z) {
        std::array<std::string, 8> t;
        for (int i = 0; i < 8; ++i) t[static_cast<std::size_t>(i)] = std::to_string(z.Zahlen[static_cast<std::size_t>(i)]);
        enter(z.Datum, t);
    }
};

}  // namespace

TEST(DrawEntry, ReplacesInsertsAndAppendsInDateOrder) {
    ASSERT_EQ(weekday(kWed1986), 3);
    ASSERT_EQ(weekday(kWedJune1986), 3);
    ASSERT_EQ(weekday(kThu1985), 4);
    const std::vector<TZiehung> stored{kThu, kWed, kWedJune, k19, k21, k23};
    const TZiehung sorted21 = draw(may(21), {3, 7, 12, 40, 55, 90, 9, 0});
    const TZiehung new20 = draw(may(20), {5, 15, 25, 35, 45, 55, 65, 75});
    const TZiehung oldest = draw(encodeDate(1980, 1, 1), {8, 9, 10, 11, 12, 13, 14, 15});
    const TZiehung newest = draw(may(24), {31, 32, 33, 34, 35, 36, 37, 38});
    struct Case {
        std::string what;
        double date;
        std::array<std::string, 8> typed;
        std::vector<TZiehung> expected;
    } cases[] = {
        // The rewrite drops the Wednesday before 4 June 1986 and keeps the Thursday.
        {"replace, sorted", may(21), {"40", "3", "90", "12", "7", "55", "9", "0"},
         {kThu, kWedJune, k19, sorted21, k23}},
        {"insert between", may(20), {"5", "15", "25", "35", "45", "55", "65", "75"},
         {kThu, kWedJune, k19, new20, k21, k23}},
        {"before the oldest", oldest.Datum, {"8", "9", "10", "11", "12", "13", "14", "15"},
         {oldest, kThu, kWedJune, k19, k21, k23}},
        // Appending touches nothing else: the Wednesday stays.
        {"after the newest", may(24), {"31", "32", "33", "34", "35", "36", "37", "38"},
         {kThu, kWed, kWedJune, k19, k21, k23, newest}},
    };
    for (const auto& c : cases) {
        Maint t(stored);
        t.show(may(23));
        t.enter(c.date, c.typed);
        EXPECT_EQ(t.file(), c.expected) << c.what;
        EXPECT_FALSE(fileExists(t.m.drawFilePath() + "~")) << c.what;
        EXPECT_TRUE(t.host.errors.empty()) << c.what;
        // Afterwards the entered draw is the one shown (the picker shows no
        // day before its first one: there the located draw stays).
        const double shown = c.date >= t.m.DateTimePicker1.minDate ? c.date : may(23);
        EXPECT_EQ(t.m.Datum1, shown) << c.what;
        EXPECT_EQ(t.m.aktDatum, shown) << c.what;
    }
}

TEST(DrawEntry, DialogIsPresetFromTheLocatedDrawAndAbortChangesNothing) {
    Maint t({k19, k21, k23});
    const std::string before = t.bytes();
    t.show(may(21));
    t.enter(may(21), {"1", "2", "3", "4", "5", "6", "7", "8"}, ModalResult::Cancel);
    MainForm::setPickerDate(t.m.DateTimePicker1, may(22));   // a day without draw: the last record
    t.enter(may(22), {"1", "2", "3", "4", "5", "6", "7", "8"}, ModalResult::Cancel);
    ASSERT_EQ(t.presets.size(), 2u);
    EXPECT_EQ(t.presets[0].date, may(21));
    EXPECT_EQ(t.presets[0].texts, (std::array<std::string, 8>{"11", "12", "13", "14", "15", "16", "17", "18"}));
    EXPECT_EQ(t.presets[1].date, may(23));
    EXPECT_EQ(t.presets[1].texts[7], "28");
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(t.m.form3["UpDown" + std::to_string(i)].max, 90);
        EXPECT_EQ(t.m.form3["UpDown" + std::to_string(i)].min, i == 8 ? 0 : 1);
    }
    EXPECT_EQ(t.bytes(), before);
    // Steps 5 and 6 still ran: the located draw is shown.
    EXPECT_EQ(t.m.DateTimePicker1.date, may(23));
    EXPECT_EQ(t.m.Datum1, may(23));
}

TEST(DrawEntry, EmptyFileOpensTodayWithEmptyFields) {
    Maint t({});
    t.enter(may(24), {"9", "8", "7", "6", "5", "4", "3", ""});   // the SuperStar left as shown
    ASSERT_EQ(t.presets.size(), 1u);
    EXPECT_EQ(t.presets[0].date, t.m.today());
    EXPECT_EQ(t.presets[0].texts, (std::array<std::string, 8>{}));
    EXPECT_EQ(t.presets[0].positions, (std::array<int, 8>{1, 1, 1, 1, 1, 1, 1, 0}));   // what the spinners show
    EXPECT_EQ(t.file(), (std::vector<TZiehung>{draw(may(24), {4, 5, 6, 7, 8, 9, 3, 0})}));
    EXPECT_EQ(t.m.Datum1, may(24));
}

TEST(DrawEntry, FieldTextWinsOverASpinnerThatWasNotUpdated) {
    Maint t({k19});
    t.host.modal["Form3"] = [&] {
        t.m.form3["Edit1"].text = "44";            // typed; the spinner still shows the preset
        t.m.form3["Edit2"].text = "abc";           // unreadable: the spinner's value counts
        t.m.form3["UpDown2"].position = 33;
        t.m.form3["Edit3"].text = "95";            // out of range: the spinner's value counts
        return ModalResult::Ok;
    };
    t.show(may(19));
    t.m.dispatch("Form1", "BitBtn8", Event::Click);
    EXPECT_EQ(t.file(), (std::vector<TZiehung>{draw(may(19), {23, 33, 34, 44, 45, 56, 67, 78})}));
}

TEST(DrawEntry, WednesdayRuleAppliesOnlyWhenTheFileIsRewritten) {
    // A new record on such a Wednesday is itself written ...
    Maint t({kThu, k19});
    const TZiehung wed = draw(kWed1986, {10, 20, 30, 40, 50, 60, 70, 80});
    t.enter(wed);
    EXPECT_EQ(t.file(), (std::vector<TZiehung>{kThu, wed, k19}));
    // ... and the next rewrite removes it; the Thursday stays.
    t.enter(k19);
    EXPECT_EQ(t.file(), (std::vector<TZiehung>{kThu, k19}));

    // When every record from the new date on is such a Wednesday, the new draw
    // still ends up in the file (the history never loses the entry).
    Maint only({kWed});
    only.enter(wed);
    EXPECT_EQ(only.file(), (std::vector<TZiehung>{wed}));
}

TEST(DrawDeletion, RemovesEveryRecordOfTheShownDateAndKeepsOldWednesdays) {
    const TZiehung k21b = draw(may(21), {61, 62, 63, 64, 65, 66, 67, 68});
    Maint t({kThu, kWed, k19, k21, k21b, k23});
    t.show(may(21));
    t.m.dispatch("Form1", "BitBtn6", Event::Click);
    EXPECT_EQ(t.file(), (std::vector<TZiehung>{kThu, kWed, k19, k23}));
    EXPECT_EQ(t.m.Datum1, may(23));   // the next later draw became current
    EXPECT_FALSE(t.host.busy);
    // Twice in a row: the draw that became current goes next.
    t.m.dispatch("Form1", "BitBtn6", Event::Click);
    EXPECT_EQ(t.file(), (std::vector<TZiehung>{kThu, kWed, k19}));
    EXPECT_EQ(t.m.Datum1, may(19));
    EXPECT_TRUE(t.host.errors.empty());
}

TEST(DrawDeletion, AsksFirstNamingTheDrawAndNoKeepsIt) {
    Maint t({k19, k21, k23});
    t.m.Memo2.replace(readTextLines(QUINTARO_SOURCE_DIR "/land/meldungen.txt.de"));
    t.show(may(21));
    t.host.messageAnswers.push_back(ModalResult::No);
    t.m.dispatch("Form1", "BitBtn6", Event::Click);
    EXPECT_EQ(t.file(), (std::vector<TZiehung>{k19, k21, k23}));
    EXPECT_EQ(t.m.Datum1, may(21));
    ASSERT_EQ(t.host.messages.size(), 1u);
    EXPECT_EQ(t.host.messages[0], "Soll die Ziehung Do 21.05.26 11 12 13 14 15 16 J:17 S:18 gelöscht werden?");
    EXPECT_EQ(t.host.buttons[0], Buttons::YesNoDefaultNo);
    // Yes deletes.
    t.m.dispatch("Form1", "BitBtn6", Event::Click);
    EXPECT_EQ(t.file(), (std::vector<TZiehung>{k19, k23}));
}

TEST(DrawEntry, DialogTitleIsInTheProgramsLanguage) {
    for (const auto& [code, title] : {std::pair{"ru", "Ввод чисел тиража"}, std::pair{"de", "Zahlen der Ziehung eingeben"}}) {
        Maint t({k19, k21, k23});
        t.m.Memo2.replace(readTextLines(QUINTARO_SOURCE_DIR "/land/meldungen.txt." + std::string(code)));
        t.show(may(23));
        std::string shown;
        t.host.modal["Form3"] = [&] {
            shown = t.m.form3.self().caption;   // also the caption of its box
            return ModalResult::Cancel;
        };
        t.m.dispatch("Form1", "BitBtn8", Event::Click);
        EXPECT_EQ(shown, title);
    }
}

TEST(DrawEntry, RepeatedMainNumbersAreRefusedNamingTheFieldsUntilMended) {
    Maint t({k19, k21, k23});
    t.m.Memo2.replace(readTextLines(QUINTARO_SOURCE_DIR "/land/meldungen.txt.de"));
    t.show(may(23));
    int shown = 0;
    t.host.modal["Form3"] = [&] {
        ++shown;
        t.m.form3["DateTimePicker1"].date = may(20);
        const std::array<const char*, 8> first{"5", "9", "12", "9", "40", "41", "7", "0"};
        const std::array<const char*, 8> mended{"5", "9", "12", "10", "40", "41", "7", "0"};
        for (int i = 0; i < 8; ++i) t.m.form3["Edit" + std::to_string(i + 1)].text = (shown == 1 ? first : mended)[i];
        return ModalResult::Ok;
    };
    t.m.dispatch("Form1", "BitBtn8", Event::Click);
    EXPECT_EQ(shown, 2);
    ASSERT_EQ(t.host.messages.size(), 1u);
    EXPECT_EQ(t.host.messages[0],
              "Die Zahl 9 steht in Feld 2 und in Feld 4. Jede Hauptzahl darf nur einmal vorkommen.");
    const TZiehung stored = draw(may(20), {5, 9, 10, 12, 40, 41, 7, 0});
    EXPECT_EQ(t.file(), (std::vector<TZiehung>{k19, stored, k21, k23}));
    EXPECT_EQ(t.m.Datum1, may(20));   // the entered draw is shown

    // Leaving the dialog without OK after a refusal stores nothing.
    Maint u({k19, k21, k23});
    u.show(may(23));
    int asked = 0;
    u.host.modal["Form3"] = [&] {
        for (int i = 1; i <= 6; ++i) u.m.form3["Edit" + std::to_string(i)].text = "3";
        return ++asked == 1 ? ModalResult::Ok : ModalResult::Cancel;
    };
    u.m.dispatch("Form1", "BitBtn8", Event::Click);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(u.file(), (std::vector<TZiehung>{k19, k21, k23}));
}

TEST(DrawRewrite, AFailedWriteOfTheTemporaryFileLeavesTheDrawFileWhole) {
    Maint t({k19, k21, k23});
    const std::string before = t.bytes();
    t.show(may(21));
    {
        test::FileSizeLimit limit(30);   // room for one record only
        t.m.dispatch("Form1", "BitBtn6", Event::Click);
        t.enter(draw(may(20), {1, 2, 3, 4, 5, 6, 7, 8}));
    }
    for (const auto& e : std::filesystem::directory_iterator(t.m.Home))
        EXPECT_FALSE(isOwnTemporaryName(e.path().filename().string())) << e.path();
    EXPECT_EQ(t.host.errors.size(), 2u);
    EXPECT_FALSE(t.host.busy);
    EXPECT_EQ(t.bytes(), before);
}

TEST(DrawRewrite, KilledHalfWayLeavesTheOldOrTheNewFileWhole) {
    // A history large enough that the rewrite takes a while.
    std::vector<TZiehung> big;
    for (int i = 0; i < 150000; ++i) big.push_back(draw(1000 + i, {1 + i % 90, 2, 3, 4, 5, 6, 7, i % 91}));
    const std::string oldBytes = DrawFile::serialize(big);
    std::vector<TZiehung> without = big;
    without.erase(without.begin() + 7);
    const std::string newBytes = DrawFile::serialize(without);

    test::TempDir dir;
    const std::string path = dir.file("quintaro.dat");
    // The deletion in a child process, killed after `delay` (none: runs to its end).
    auto runDeletion = [&](std::optional<std::chrono::microseconds> delay) {
        writeFileAtomically(path, oldBytes);
        const auto start = std::chrono::steady_clock::now();
        pid_t child = ::fork();
        if (child == 0) {
            test::ScriptedHost host;
            MainForm m{host};
            m.Home = dir.str();
            m.Datum1 = big[7].Datum;
            m.BitBtn4Click();
            ::_exit(0);
        }
        if (delay) {
            std::this_thread::sleep_for(*delay);
            ::kill(child, SIGKILL);
        }
        ::waitpid(child, nullptr, 0);
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    };
    const auto whole = runDeletion(std::nullopt);
    ASSERT_EQ(readWholeFile(path), newBytes);

    // Kills spread over the whole run and a little past it.
    const int rounds = 16;
    int sawOld = 0, sawNew = 0;
    for (int round = 0; round < rounds; ++round) {
        runDeletion(whole * round / (rounds - 4));
        const std::string now = readWholeFile(path);
        ASSERT_TRUE(now == oldBytes || now == newBytes) << "round " << round << ": " << now.size() << " bytes";
        (now == oldBytes ? sawOld : sawNew)++;
    }
    EXPECT_GT(sawOld, 0);   // killed before the rename: the old history, whole
}
