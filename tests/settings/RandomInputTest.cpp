// Deterministic random input for the INI document. Run under
// AddressSanitizer and UndefinedBehaviorSanitizer with the rest of the suite.
#include "settings/IniFile.h"

#include "support/RandomBytes.h"

#include <gtest/gtest.h>

namespace {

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

} // namespace
