// Deterministic random names for the natural order.
#include "common/NaturalOrder.h"

#include "support/RandomBytes.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(RandomInput, TheNaturalOrderIsAConsistentOrdering) {
    // The fixed seed gives the same names on every run, so a failure can be repeated.
    QRandomGenerator rng(1216);
    QStringList names;
    for (int i = 0; i < 400; ++i) names << QString::fromUtf8(RandomBytes(rng, 24));
    for (int i = 0; i < names.size(); ++i) {
        for (int j = 0; j < 40; ++j) {
            const QString& a = names[i];
            // Spreads 40 partners per name over the list; at i = 0 and j = 0 a name meets itself
            // and must give 0.
            const QString& b = names[(i * 7 + j * 13) % names.size()];
            ASSERT_EQ(CompareNatural(a, b), -CompareNatural(b, a));
        }
    }
    QStringList sorted = names;
    SortPathList(sorted);
    for (int i = 0; i + 1 < sorted.size(); ++i)
        ASSERT_LE(CompareNatural(sorted[i], sorted[i + 1]), 0);
}

} // namespace
