#include <gtest/gtest.h>

#include "app/MainForm.h"
#include "draws/DrawFile.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"

using namespace quintaro;

namespace {
struct Fixture {
    test::TempDir dir;
    test::ScriptedHost host;
    MainForm m{host};
    explicit Fixture(const std::vector<double>& days) {
        m.Home = dir.str();
        std::vector<TZiehung> draws;
        int n = 1;
        for (double d : days) {
            TZiehung z;
            z.Datum = d;
            for (int i = 0; i < 6; ++i) z.Zahlen[i] = static_cast<std::uint8_t>(n + i);
            z.Zahlen[6] = 77;
            z.Zahlen[7] = 0;
            ++n;
            draws.push_back(z);
        }
        DrawFile::rewrite(m.drawFilePath(), draws);
        m.sortieren = true;
    }
};
}  // namespace

TEST(Navigation, StopsAtTheFirstAndTheLastDraw) {
    Fixture f({encodeDate(2020, 1, 4), encodeDate(2020, 1, 7), encodeDate(2020, 1, 9)});
    auto& m = f.m;
    m.SpeedButton6Click();
    EXPECT_EQ(m.Position, 0);
    EXPECT_EQ(m.Datum1, encodeDate(2020, 1, 4));
    m.SpeedButton7Click();
    m.SpeedButton7Click();
    m.SpeedButton7Click();
    EXPECT_EQ(m.Position, 2);
    EXPECT_EQ(m.Zahl[1], 3);
    EXPECT_EQ(m.DateTimePicker1.date, encodeDate(2020, 1, 9));
    m.SpeedButton6Click();
    EXPECT_EQ(m.Position, 1);
    EXPECT_EQ(m.Label13.caption, "QS: " + std::to_string(2 + 3 + 4 + 5 + 6 + 7));
    EXPECT_EQ(m.Zahl[7], 77);
    EXPECT_EQ(m.Zahl[8], 0);
}

TEST(Navigation, PreviousPastTheEndShowsTheLastRecordWithoutCorrectingPosition) {
    Fixture f({encodeDate(2020, 1, 4), encodeDate(2020, 1, 7)});
    f.m.Position = 10;
    f.m.SpeedButton6Click();
    EXPECT_EQ(f.m.Position, 9);
    EXPECT_EQ(f.m.Datum1, encodeDate(2020, 1, 7));
}

TEST(Navigation, ADrawBeforeTheFirstGameDayLeavesThePickerAlone) {
    Fixture f({encodeDate(1997, 11, 29), encodeDate(1997, 12, 3)});
    auto& m = f.m;
    m.DateTimePicker1.date = encodeDate(2000, 1, 1);
    m.SpeedButton6Click();
    EXPECT_EQ(m.Datum1, encodeDate(1997, 11, 29));
    EXPECT_NE(m.Label29.caption.find("29.11.97"), std::string::npos);
    EXPECT_EQ(m.DateTimePicker1.date, encodeDate(2000, 1, 1));
}

TEST(Navigation, RefreshesTheWindowStartFromThePicker) {
    Fixture f({encodeDate(2020, 1, 4)});
    f.m.DateTimePicker2.date = encodeDate(2019, 6, 1);
    f.m.SpeedButton7Click();
    EXPECT_EQ(f.m.aktDatum, encodeDate(2019, 6, 1));
}
