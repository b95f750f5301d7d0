// Merging imported draws into the history by date.

#include <gtest/gtest.h>

#include "draws/Dates.h"
#include "draws/DrawMerge.h"

namespace quintaro {
namespace {

TZiehung z(double day, int first, int jolly = 7) {
    TZiehung r;
    r.Datum = day;
    for (int i = 0; i < 6; ++i) r.Zahlen[i] = static_cast<std::uint8_t>(first + i);
    r.Zahlen[6] = static_cast<std::uint8_t>(jolly);
    return r;
}

std::vector<double> days(const std::vector<TZiehung>& v) {
    std::vector<double> d;
    for (const auto& x : v) d.push_back(x.Datum);
    return d;
}

TEST(DrawMerge, AddsReplacesAndKeepsByDate) {
    const double a = encodeDate(2024, 1, 2), b = encodeDate(2024, 1, 4), c = encodeDate(2024, 1, 6),
                 d = encodeDate(2024, 1, 9);
    TZiehung legacy = z(c, 30);
    legacy.Super6Ziffern = {1, 2, 3, 4, 5, 6};
    // Two stored records of b (the update appends one per draw line).
    const std::vector<TZiehung> stored{z(a, 1), z(b, 10), z(b, 11), legacy};
    // Incoming unordered, with a time of day on one date.
    const std::vector<TZiehung> incoming{z(d, 40), z(c, 30), z(b + 0.5, 20), z(a - 3, 50)};
    const DrawMergeResult r = mergeDraws(stored, incoming);
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(r.replaced, 1);
    EXPECT_EQ(r.unchanged, 1);
    ASSERT_EQ(r.changes.size(), 3u);
    EXPECT_EQ(r.changes[0].date, a - 3);
    EXPECT_EQ(r.changes[1].kind, DrawChange::Kind::Replaced);
    EXPECT_EQ(r.changes[1].before.size(), 2u);
    EXPECT_EQ(days(r.draws), (std::vector<double>{a - 3, a, b, c, d}));
    EXPECT_EQ(r.draws[2], z(b, 20)) << "both stored records of the date replaced, the day made whole";
    EXPECT_EQ(r.draws[3], legacy) << "an unchanged record keeps its legacy digits";
}

TEST(DrawMerge, NothingNewChangesNothing) {
    const std::vector<TZiehung> stored{z(100, 1), z(103, 2)};
    const DrawMergeResult same = mergeDraws(stored, {z(103, 2)});
    EXPECT_FALSE(same.changed());
    EXPECT_EQ(same.draws, stored);
    const DrawMergeResult jolly = mergeDraws(stored, {z(103, 2, 8)});
    EXPECT_EQ(jolly.replaced, 1) << "a different Jolly is a different draw";
    EXPECT_TRUE(mergeDraws({}, {}).draws.empty());
}

}  // namespace
}  // namespace quintaro
