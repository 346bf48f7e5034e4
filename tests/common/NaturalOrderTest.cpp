/*
 * Checks the natural name order at two levels: the verdict on a pair of names, and the sorts that
 * should follow it. A parameterised table fixes the result for single pairs, in both directions.
 * The list tests then cover a string array that records where each name came from, a plain path
 * list and folder entries that carry attributes. Repeated neighbour exchanges serve as the slow
 * reference for the array's sort, so both must agree on the names and on their recorded origins.
 */
#include "common/NaturalOrder.h"

#include <gtest/gtest.h>

namespace {

// The expected value is compared exactly, so it must be -1, 0 or 1 and not merely carry the right
// sign.
struct CompareCase {
    const char16_t* a;
    const char16_t* b;
    int expected;
};

// GoogleTest finds this by argument type and uses it when a row fails; otherwise the report would
// not show the two names as text.
void PrintTo(const CompareCase& c, std::ostream* os) {
    *os << QString::fromUtf16(c.a).toStdString() << " vs " << QString::fromUtf16(c.b).toStdString();
}

class CompareNaturalTest : public ::testing::TestWithParam<CompareCase> {};

// Swapping the arguments must negate the result, so each row tests both directions and a row
// expecting 0 must give 0 both ways.
TEST_P(CompareNaturalTest, OrdersAndIsAntisymmetric) {
    const CompareCase& c = GetParam();
    const QString a = QString::fromUtf16(c.a), b = QString::fromUtf16(c.b);
    EXPECT_EQ(CompareNatural(a, b), c.expected);
    EXPECT_EQ(CompareNatural(b, a), -c.expected);
}

// Digit runs count as numbers: "page9" against "page10" compares 9 with 10 and gives -1, while
// "x007" and "x7" both hold 7 and give 0. Punctuation does not simply follow character codes:
// "a1.jpg" comes before "a 1.jpg" although a space has a lower code than a digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompareNaturalTest,
    ::testing::Values(
        CompareCase{u"page9.jpg", u"page10.jpg", -1}, CompareCase{u"page1.jpg", u"page9.jpg", -1},
        CompareCase{u"A.jpg", u"b.jpg", -1}, CompareCase{u"Vol 10", u"vol 10", 0},
        CompareCase{u"Vol 2", u"vol 10", -1}, CompareCase{u"x007.png", u"x7.png", 0},
        CompareCase{u"x7.png", u"x08.png", -1}, CompareCase{u"abc", u"abcd", -1},
        CompareCase{u"a", u"a1", -1}, CompareCase{u"alpha", u"beta", -1},
        CompareCase{u"vol9", u"vol10", -1}, CompareCase{u"a1.jpg", u"a 1.jpg", -1},
        CompareCase{u"a 1.jpg", u"a-1.jpg", -1}, CompareCase{u"a-1.jpg", u"a_1.jpg", -1},
        CompareCase{u"-5.jpg", u"5.jpg", -1}, CompareCase{u"5.jpg", u"_5.jpg", -1},
        CompareCase{u"5.jpg", u"a.jpg", -1}, CompareCase{u"", u"", 0}, CompareCase{u"", u"0", -1},
        CompareCase{u"", u"a", -1},
        // Brackets, backslash and underscore come before letters once folded.
        CompareCase{u"[x]", u"a", -1}, CompareCase{u"_", u"A", -1},
        // Non-ASCII letters keep their case: U+00C9 < U+00E9.
        CompareCase{u"\u00C9t\u00E9", u"\u00E9t\u00E9", -1}, CompareCase{u"\u00E9", u"z", 1},
        // Digit runs beyond double precision compare equal; shorter ones do not.
        CompareCase{u"p12345678901234567890", u"p12345678901234567891", 0},
        CompareCase{u"p123456789012345", u"p123456789012346", -1},
        CompareCase{u"p2", u"p000000000000000000000000000000000001", 1},
        // Above 2^64 a run still compares by its value, not wrapped around.
        CompareCase{u"p5", u"p99999999999999999999", -1},
        CompareCase{u"p18446744073709551617", u"p2", 1},
        // Only ASCII digits form digit runs (U+0661 is ARABIC-INDIC DIGIT ONE).
        CompareCase{u"a\u0661", u"a2", 1},
        CompareCase{u"/comics/ch2/p1.png", u"/comics/ch10/p1.png", -1}));

TEST(SortNatural, SortsStablyAndRecordsOrigins) {
    CSortStringArray array;
    array << "page10.jpg"
          << "x7.png"
          << "page9.jpg"
          << "x007.png"
          << "page1.jpg"
          << "x08.png";
    array.SortNatural();
    // The origins are the input positions in sorted order: "page1.jpg" came from 4, "page9.jpg"
    // from 2 and "page10.jpg" from 0. "x7.png" and "x007.png" compare equal, so they stay in input
    // order, 1 before 3.
    EXPECT_EQ(static_cast<QStringList&>(array), (QStringList{"page1.jpg", "page9.jpg", "page10.jpg",
                                                             "x7.png", "x007.png", "x08.png"}));
    EXPECT_EQ(array.m_originIndex, (QList<int>{4, 2, 0, 1, 3, 5}));
}

TEST(SortNatural, EmptyAndSingleLists) {
    CSortStringArray empty;
    empty.SortNatural();
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(empty.m_originIndex.isEmpty());

    // A single name needs no comparison, yet its origin must still be filled in as 0.
    CSortStringArray one;
    one << "only";
    one.SortNatural();
    EXPECT_EQ(one.m_originIndex, QList<int>{0});
}

TEST(SortNatural, ExchangeIfGreaterSwapsOnlyStrictlyGreater) {
    CSortStringArray array;
    array << "b"
          << "A"
          << "a";
    // ExchangeIfGreater is called here without a sort before it, so the origins are set by hand.
    // Each swap must move them together with the names.
    array.m_originIndex = {0, 1, 2};
    EXPECT_TRUE(array.ExchangeIfGreater(0));
    EXPECT_EQ(static_cast<QStringList&>(array), (QStringList{"A", "b", "a"}));
    EXPECT_EQ(array.m_originIndex, (QList<int>{1, 0, 2}));
    // "b" at 1 is greater than "a" at 2, so the list becomes "A", "a", "b".
    EXPECT_TRUE(array.ExchangeIfGreater(1));
    EXPECT_FALSE(array.ExchangeIfGreater(0)); // "A" and "a" are equal
    // Out of range: refused, in a release build too.
    for (int index : {-1, 2, 3, 1 << 30}) EXPECT_FALSE(array.ExchangeIfGreater(index)) << index;
    // The refused calls, for equal names and for bad positions, must leave the list as the second
    // swap left it.
    EXPECT_EQ(static_cast<QStringList&>(array), (QStringList{"A", "a", "b"}));
}

TEST(SortNatural, MatchesRepeatedExchangePasses) {
    // The exchange passes are the reference order; the fast sort must agree.
    QStringList names{"Vol 10",
                      "vol 2",
                      "x7",
                      "X007",
                      "a_1",
                      "a-1",
                      "a1",
                      "a 1",
                      "-5",
                      "5",
                      "_5",
                      "b",
                      "B",
                      "",
                      "a",
                      "10",
                      "010",
                      "9",
                      "a/b",
                      "a0",
                      "a.",
                      "a.1",
                      "a1.",
                      "a1a",
                      "a01",
                      "1a",
                      "1 a",
                      "1",
                      "/",
                      ":",
                      "p12345678901234567890",
                      "p12345678901234567891",
                      "p9e999"};
    // The null character makes a name of length one, distinct from the empty name above. The emoji
    // takes two UTF-16 units, and a run of 400 nines is larger than any finite double.
    names << QString::fromUtf16(u"é") << QString::fromUtf16(u"É") << QString(1, QChar(0))
          << QString::fromUtf16(u"a😀") << QString::fromUtf16(u"a￿") << QString(400, '9')
          << QString(401, '9') << QString(400, '8');
    CSortStringArray reference;
    reference << names;
    reference.m_originIndex = {};
    // The passes start from the identity order, so the origins they end with can be compared with
    // those the fast sort records.
    for (int i = 0; i < reference.size(); ++i) reference.m_originIndex.append(i);
    // Passes repeat until one makes no exchange. This ends because equal neighbours are not
    // swapped, and for the same reason equal names keep their input order.
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        for (int i = 0; i + 1 < reference.size(); ++i) exchanged |= reference.ExchangeIfGreater(i);
    }
    CSortStringArray fast;
    fast << names;
    fast.SortNatural();
    EXPECT_EQ(static_cast<QStringList&>(fast), static_cast<QStringList&>(reference));
    EXPECT_EQ(fast.m_originIndex, reference.m_originIndex);
}

TEST(SortPathList, SortsInPlace) {
    // "Vol 10" and "vol 10" differ only in case and compare equal, so only "Vol 2" moves.
    QStringList paths{"/c/Vol 10", "/c/vol 10", "/c/Vol 2"};
    SortPathList(paths);
    EXPECT_EQ(paths, (QStringList{"/c/Vol 2", "/c/Vol 10", "/c/vol 10"}));
}

TEST(SortEntriesByName, EntriesTravelWithTheirNames) {
    // "B2" and "b2" are equal as names; their attributes 0x20 and 0x01 show that each entry moved
    // as a whole.
    std::vector<FolderEntry> entries{{0x10, "b10"}, {0x20, "B2"}, {0x01, "b2"}, {0x10, "a"}};
    SortEntriesByName(entries);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].name, "a");
    EXPECT_EQ(entries[0].attributes, 0x10u);
    EXPECT_EQ(entries[1].name, "B2"); // equal names keep their input order
    EXPECT_EQ(entries[1].attributes, 0x20u);
    EXPECT_EQ(entries[2].name, "b2");
    EXPECT_EQ(entries[2].attributes, 0x01u);
    EXPECT_EQ(entries[3].name, "b10");
}

} // namespace
