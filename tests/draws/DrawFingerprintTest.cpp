#include <gtest/gtest.h>

#include <functional>

#include "draws/Dates.h"
#include "draws/DrawFingerprint.h"
#include "support/Draws.h"

using namespace quintaro;
using test::draw;

namespace {

// Three draws a week (Tuesday, Thursday, Saturday) from `from` to `to`, each
// with numbers of its own.
std::vector<TZiehung> history(double from, double to) {
    std::vector<TZiehung> draws;
    int k = 0;
    for (double d = from; d <= to; ++d) {
        const int wd = weekday(d);
        if (wd != 2 && wd != 4 && wd != 6) continue;
        ++k;
        draws.push_back(draw(d, {1 + k % 15, 16 + k % 14, 31 + k % 13, 45 + k % 11, 57 + k % 17, 75 + k % 16,
                                 1 + (k * 7) % 90, 1 + (k * 11) % 90}));
    }
    return draws;
}

const double kFrom = encodeDate(2024, 1, 2), kTo = encodeDate(2025, 12, 30);

std::size_t indexOf(const std::vector<TZiehung>& draws, double day) {
    for (std::size_t i = 0; i < draws.size(); ++i)
        if (draws[i].Datum == day) return i;
    ADD_FAILURE() << "no draw on " << formatIso(day);
    return 0;
}

}  // namespace

TEST(DrawFingerprint, TheLineFormReadsBackAndOnlyItsOwnSpellingCounts) {
    const std::vector<TZiehung> draws = history(kFrom, kTo);
    for (const DrawSpan& span : {DrawSpan{kFrom, kTo}, DrawSpan{encodeDate(2025, 3, 1), std::nullopt},
                                 DrawSpan{encodeDate(2026, 1, 1), std::nullopt}}) {
        const DrawFingerprint f = fingerprintDraws(draws, span);
        const std::string text = formatFingerprint(f);
        EXPECT_EQ(text.find_first_of(" \t\r\n"), std::string::npos) << text;
        EXPECT_EQ(parseFingerprint(text), f) << text;
    }
    const std::string good = formatFingerprint(fingerprintDraws(draws, {kFrom, kTo}));
    EXPECT_EQ(good.rfind("2024-01-02..2025-12-30/1:", 0), 0u) << good;
    for (const std::string bad : {std::string(""), std::string("2024-01-02..2025-12-30:0"),
                                  std::string("2024-13-02../1:"), std::string("2025-01-02..2024-12-30/1:0"),
                                  std::string("2024-01-02../0:0"), std::string("2024-01-02../1:x"),
                                  std::string("2024-01-02../1:0.AAAAAAAAAAAAAAAAAAA"),   // a count of 0 with content
                                  std::string("2024-01-02../1:3.AAAAAAAAAAAAAAAAAA"),    // one character short
                                  std::string("2024-01-02../1:3.AAAAAAAAAAAAAAAAAAB"),   // bits beyond the 14 bytes
                                  good.substr(0, good.size() - 1)})
        EXPECT_EQ(parseFingerprint(bad), std::nullopt) << bad;
}

TEST(DrawFingerprint, ALongSpanStaysShort) {
    // The whole history of the game: at most 24 periods, a few hundred characters.
    const std::vector<TZiehung> draws = history(kFirstDrawDay, kTo);
    const DrawFingerprint f = fingerprintDraws(draws, {kFirstDrawDay, kTo});
    EXPECT_LE(f.periods.size(), static_cast<std::size_t>(kMaxPeriods));
    EXPECT_EQ(f.months, 15);
    std::uint64_t n = 0;
    for (const PeriodSketch& p : f.periods) n += p.count;
    EXPECT_EQ(n, draws.size());
    EXPECT_LT(formatFingerprint(f).size(), 600u);
}

TEST(DrawFingerprint, NamesTheFirstDrawThatDiffers) {
    const std::vector<TZiehung> before = history(kFrom, kTo);
    const DrawSpan span{encodeDate(2024, 3, 1), encodeDate(2025, 6, 30)};
    const DrawFingerprint saved = fingerprintDraws(before, span);
    const double may = encodeDate(2024, 5, 14), july = encodeDate(2024, 7, 4);   // Tue, Thu
    using K = DrawDifference::Kind;
    const struct {
        const char* name;
        std::function<void(std::vector<TZiehung>&)> edit;
        std::optional<K> kind;
        double day;   // of the draw named (the period's first day for K::Period)
    } cases[] = {
        {"unchanged", [](auto&) {}, std::nullopt, 0},
        {"a main number", [&](auto& d) { d[indexOf(d, may)].Zahlen[2] = 88; }, K::Changed, may},
        {"the SuperStar", [&](auto& d) { d[indexOf(d, may)].Zahlen[7] = 0; }, K::Changed, may},
        {"the order of the numbers", [&](auto& d) { std::swap(d[indexOf(d, may)].Zahlen[0], d[indexOf(d, may)].Zahlen[1]); },
         K::Changed, may},
        {"deleted", [&](auto& d) { d.erase(d.begin() + static_cast<long>(indexOf(d, may))); }, K::Deleted, may},
        {"added", [&](auto& d) { d.insert(d.begin() + static_cast<long>(indexOf(d, may)) + 1, draw(may + 1, {1, 2, 3, 4, 5, 6, 7, 8})); },
         K::Added, may + 1},
        {"the first of two", [&](auto& d) {
             d[indexOf(d, july)].Zahlen[0] = 2;
             d[indexOf(d, may)].Zahlen[0] = 2;
         }, K::Changed, may},
        {"two in one period", [&](auto& d) {
             d[indexOf(d, may)].Zahlen[0] = 2;
             d[indexOf(d, may + 2)].Zahlen[0] = 2;
         }, K::Period, encodeDate(2024, 5, 1)},
        {"before the span", [&](auto& d) { d[indexOf(d, encodeDate(2024, 2, 29))].Zahlen[0] = 90; }, std::nullopt, 0},
        {"after the span", [&](auto& d) { d.erase(d.begin() + static_cast<long>(indexOf(d, encodeDate(2025, 7, 1)))); },
         std::nullopt, 0},
        {"the span's first day", [&](auto& d) { d[indexOf(d, encodeDate(2024, 3, 2))].Zahlen[5] = 90; }, K::Changed,
         encodeDate(2024, 3, 2)},
        {"the span's last day", [&](auto& d) { d.insert(d.begin() + static_cast<long>(indexOf(d, encodeDate(2025, 6, 28))) + 1,
                                                        draw(encodeDate(2025, 6, 30), {9, 19, 29, 39, 49, 59, 1, 2})); },
         K::Added, encodeDate(2025, 6, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TZiehung> after = before;
        c.edit(after);
        const auto d = firstDifference(saved, after);
        ASSERT_EQ(d.has_value(), c.kind.has_value());
        if (!d) continue;
        EXPECT_EQ(d->kind, *c.kind);
        const std::size_t at = indexOf(before, may);
        switch (d->kind) {
        case K::Changed:
            EXPECT_EQ(d->saved, before[indexOf(before, c.day)]);
            EXPECT_EQ(d->now, after[indexOf(after, c.day)]);
            break;
        case K::Deleted: EXPECT_EQ(d->saved, before[at]); break;
        case K::Added: EXPECT_EQ(d->now, after[indexOf(after, c.day)]); break;
        case K::Period:
            EXPECT_EQ(d->from, c.day);
            EXPECT_EQ(d->to, encodeDate(2024, 5, 31));
            EXPECT_EQ(d->savedCount, d->nowCount);
            break;
        }
    }
}

TEST(DrawFingerprint, AnOpenSpanCountsEveryLaterDraw) {
    std::vector<TZiehung> draws = history(kFrom, kTo);
    const DrawFingerprint saved = fingerprintDraws(draws, {encodeDate(2025, 10, 1), std::nullopt});
    EXPECT_EQ(firstDifference(saved, draws), std::nullopt);
    const TZiehung later = draw(encodeDate(2027, 2, 2), {1, 2, 3, 4, 5, 6, 7, 8});
    draws.push_back(later);
    const auto d = firstDifference(saved, draws);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->kind, DrawDifference::Kind::Added);
    EXPECT_EQ(d->now, later);
}
