#include "common/NativeNames.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace {

TEST(KeepingBytes, RoundTripsEveryByteString) {
    for (const QByteArray& bytes :
         {QByteArray("plain"), QByteArray("caf\xc3\xa9"), QByteArray("\xff\xfe\x80"),
          QByteArray("\xed\xb2\x80"), QByteArray("\xf0\x9d\x84\x9e"), QByteArray("\xc0\x80"),
          QByteArray("cut\xe6\xbc"),
          // Three-byte halves: alone, before a low half or a kept byte (which
          // would encode as one four-byte sequence if read as a pair).
          QByteArray("\xed\xa0\x80"), QByteArray("\xed\xa0\x80\xed\xb0\x80"),
          QByteArray("\xed\xa0\x80\x80x")}) {
        EXPECT_EQ(EncodeKeepingBytes(DecodeKeepingBytes(bytes)), bytes)
            << bytes.toHex().constData();
    }
    EXPECT_EQ(DecodeKeepingBytes(QByteArray("caf\xc3\xa9")), QString::fromUtf8("caf\xc3\xa9"));
    EXPECT_EQ(DisplayName(DecodeKeepingBytes(QByteArray("a\xe9"))), QString::fromLatin1("a\xe9"));
}

// Shown text stays on one line and shows every character the name holds:
// controls as stand-ins, each C0 control its own picture.
TEST(DisplayName, ShowsControlCharactersAsVisibleStandIns) {
    const struct {
        QByteArray bytes;  // the name as the file system holds it
        const char* shown; // UTF-8
    } cases[] = {
        {"two\nlines.png", "two\u240Alines.png"},
        {"a\rb\tc", "a\u240Db\u2409c"},
        {QByteArray("a\0b", 3), "a\u2400b"},
        {"\x1b[1m\x7f", "\u241B[1m\u2421"},
        {"nel\xc2\x85ls\xe2\x80\xa8ps\xe2\x80\xa9", "nel\u2424ls\u2424ps\u2424"},
        {"c1\xc2\x9b", "c1\uFFFD"},
        {"kept\x85\xe9", "kept\uFFFD\u00E9"}, // bytes that are not UTF-8: no line break
        {"caf\xc3\xa9 \xe2\x90\xa4 \xf0\x9f\x93\x96", "caf\u00E9 \u2424 \U0001F4D6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().constData());
        const QString name = DecodeKeepingBytes(c.bytes);
        EXPECT_EQ(DisplayName(name), QString::fromUtf8(c.shown));
        EXPECT_EQ(EncodeKeepingBytes(name), c.bytes); // the name itself still names the file
    }
}

} // namespace
