// Names that are not UTF-8: any bytes decode to a text that encodes to the
// same bytes, so that a file listed opens and moves under its own name.
#include "FuzzCheck.h"

#include "common/NativeNames.h"

#include <QRegularExpression>

namespace {

// A surrogate pair written each half apart: a settings file reads it as the
// pair, whatever the bytes were.
bool HoldsHalvesApart(const QByteArray& bytes) {
    static const QRegularExpression pair(QStringLiteral("\\xED[\\xA0-\\xAF][\\x80-\\xBF]"
                                                        "\\xED[\\xB0-\\xBF][\\x80-\\xBF]"));
    return pair.match(QString::fromLatin1(bytes)).hasMatch();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = FuzzBytes(data, size);
    const QString name = DecodeKeepingBytes(bytes);
    FUZZ_CHECK(EncodeKeepingBytes(name) == bytes);
    FUZZ_CHECK(DecodeKeepingBytes(EncodeKeepingBytes(name)) == name);
    // Kept in a settings file, each half on its own, and read back.
    FUZZ_CHECK(DecodeKeepingBytes(EncodeKeepingBytes(name, true), true) == name ||
               HoldsHalvesApart(bytes));
    FUZZ_CHECK(DisplayName(name).size() == name.size());
    return 0;
}
