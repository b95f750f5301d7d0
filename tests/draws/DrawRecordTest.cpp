#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/AtomicFile.h"
#include "draws/Dates.h"
#include "draws/DrawCsv.h"
#include "draws/DrawFile.h"
#include "draws/DrawLine.h"
#include "support/Draws.h"
#include "support/TempDir.h"

using namespace quintaro;

using test::draw;

TEST(TZiehung, RecordIsTheExact24ByteLayout) {
    // 3 December 1997 = day 35767 = 0x40E176E000000000 as a little-endian double.
    TZiehung z = draw(35767, {20, 36, 39, 41, 72, 76, 88, 0});
    z.Super6Ziffern = {1, 2, 3, 4, 5, 6};
    auto b = z.toBytes();
    const unsigned char expected[24] = {0x00, 0x00, 0x00, 0x00, 0xE0, 0x76, 0xE1, 0x40, 20, 36, 39, 41,
                                        72,   76,   88,   0,    1,    2,    3,    4,    5,  6,  0,  0};
    ASSERT_EQ(b.size(), 24u);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(b[i], expected[i]) << "byte " << i;
    EXPECT_EQ(TZiehung::fromBytes(b.data()), z);
}

TEST(Dates, DayCountsAndFormats) {
    EXPECT_EQ(encodeDate(1899, 12, 30), 0);
    EXPECT_EQ(encodeDate(1997, 12, 3), kFirstDrawDay);
    EXPECT_EQ(decodeDate(46165), (Ymd{2026, 5, 23}));
    EXPECT_EQ(weekday(encodeDate(2026, 5, 23)), 6);   // a Saturday
    EXPECT_EQ(weekday(encodeDate(1986, 1, 1)), 3);    // a Wednesday
    EXPECT_EQ(formatDdMmYyyy(encodeDate(2026, 5, 3)), "03.05.2026");
    EXPECT_EQ(formatDddDdMmYy(encodeDate(2026, 5, 23)), "Sa 23.05.26");
    EXPECT_EQ(formatDdddDdMmYy(encodeDate(2026, 5, 20)), "Mittwoch 20.05.26");
    EXPECT_EQ(formatYyyymmdd(encodeDate(2026, 1, 9)), "20260109");
    EXPECT_EQ(parseIso("2026-02-29"), std::nullopt);
    EXPECT_EQ(parseIso("2024-02-29"), encodeDate(2024, 2, 29));
    EXPECT_EQ(parseIso("2024-2-29"), std::nullopt);
    EXPECT_EQ(parseDdMmYyyy("24.12.2025"), encodeDate(2025, 12, 24));
}

TEST(DrawLine, UnpaddedNumbersAndSuperStarZero) {
    TZiehung z = draw(encodeDate(1997, 12, 6), {5, 4, 25, 29, 30, 52, 24, 0});
    EXPECT_EQ(drawLine(z), "Sa 06.12.97    5  4  25  29  30  52 J:24 S:0");
    EXPECT_EQ(drawLine(z, 3), "Sa 06.12.97     5  4  25  29  30  52 J:24 S:0");
}

TEST(DrawFile, ReadsEveryTruncatedPrefixWithoutCrash) {
    test::TempDir dir;
    std::vector<TZiehung> draws{draw(35767, {1, 2, 3, 4, 5, 6, 7, 8}), draw(35770, {9, 10, 11, 12, 13, 14, 15, 0})};
    std::string bytes = DrawFile::serialize(draws);
    for (std::size_t len = 0; len <= bytes.size(); ++len) {
        auto c = DrawFile::parse(bytes.substr(0, len));
        EXPECT_EQ(c.draws.size(), len / 24);
        EXPECT_EQ(c.strayBytes, len % 24);
        EXPECT_EQ(c.damaged(), len % 24 != 0);
    }
}

TEST(DrawCsv, ShippedHistoryParsesCompletely) {
    auto csv = parseDrawCsv(readWholeFile(QUINTARO_DATA_DIR "/draws-6of90.csv"));
    EXPECT_TRUE(csv.errors.empty());
    ASSERT_EQ(csv.draws.size(), 4202u);
    EXPECT_EQ(csv.draws.front().Datum, kFirstDrawDay);
    EXPECT_EQ(csv.draws.back().Datum, encodeDate(2026, 5, 23));
    for (std::size_t i = 1; i < csv.draws.size(); ++i) ASSERT_LT(csv.draws[i - 1].Datum, csv.draws[i].Datum);
}

TEST(DrawCsv, ReportsBadLinesWithTheirNumbers) {
    auto csv = parseDrawCsv(
        "date,n1,n2,n3,n4,n5,n6,jolly,superstar\n"
        "2020-01-02,1,2,3,4,5,6,7,0\n"
        "2020-01-04,1,2,3,4,5,91,7,0\n"
        "2020-01-07,1,2,3,4,5,6,0,0\n"
        "2020-13-09,1,2,3,4,5,6,7,8\n"
        "2020-01-11,1,2,3\n");
    EXPECT_EQ(csv.draws.size(), 1u);
    ASSERT_EQ(csv.errors.size(), 4u);
    EXPECT_EQ(csv.errors[0].line, 3);
    EXPECT_EQ(csv.errors[1].line, 4);
    EXPECT_EQ(csv.errors[2].line, 5);
    EXPECT_EQ(csv.errors[3].line, 6);
}

TEST(DrawFile, AFolderInPlaceOfTheFileIsAnError) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.path / "quintaro.dat");
    EXPECT_THROW(DrawFile::read(dir.file("quintaro.dat")), FileError);
    EXPECT_THROW(DrawFile::read(dir.file("missing.dat")), FileError);
}
