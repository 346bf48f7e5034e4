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

} // namespace
