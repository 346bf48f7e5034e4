// Deterministic random input for the readers that take outside text: the
// INI document and the natural order. Run under AddressSanitizer and
// UndefinedBehaviorSanitizer with the rest of the suite.
#include "imagelist/NaturalOrder.h"
#include "settings/IniFile.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

QByteArray RandomBytes(QRandomGenerator& rng, int maxSize) {
    // Biased toward what INI text is made of, with any byte now and then.
    static const char kAlphabet[] = "[]=\r\n \t09az.#;\xc3\xa9\xff\x80\xed\xf0";
    QByteArray bytes;
    const int size = int(rng.bounded(maxSize + 1));
    for (int i = 0; i < size; ++i) {
        bytes.append(rng.bounded(4) == 0 ? char(rng.bounded(256))
                                         : kAlphabet[rng.bounded(int(sizeof kAlphabet) - 1)]);
    }
    return bytes;
}

TEST(RandomInput, TheIniReaderTakesAnyBytesAndWritesThemBackStably) {
    QRandomGenerator rng(20261216);
    for (int round = 0; round < 3000; ++round) {
        const QByteArray bytes = RandomBytes(rng, 300);
        IniFile first;
        first.Parse(bytes);
        const QByteArray written = first.Serialize();
        IniFile second;
        second.Parse(written);
        ASSERT_EQ(second.Serialize(), written)
            << "round " << round << ": " << bytes.toHex().constData();
    }
}

TEST(RandomInput, TheNaturalOrderIsAConsistentOrdering) {
    QRandomGenerator rng(1216);
    QStringList names;
    for (int i = 0; i < 400; ++i) names << QString::fromUtf8(RandomBytes(rng, 24));
    for (int i = 0; i < names.size(); ++i) {
        for (int j = 0; j < 40; ++j) {
            const QString& a = names[i];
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
