#include "book/NameGuess.h"

#include "common/NativeNames.h"

#include <QStringDecoder>

namespace {
// Qt's UTF-8 decoder replaces bad bytes without an error: a round trip tells.
bool IsUtf8(const QByteArray& raw) {
    return QString::fromUtf8(raw).toUtf8() == raw;
}
} // namespace

void NameGuess::Add(const QByteArray& raw) {
    if (IsUtf8(raw) || !shiftJis_) return;
    QStringDecoder decoder("Shift_JIS");
    const QString text = decoder.decode(raw); // converts only when it becomes a string
    if (!decoder.isValid() || decoder.hasError()) shiftJis_ = false;
}

QString NameGuess::Decode(const QByteArray& raw) const {
    if (IsUtf8(raw)) return DecodeKeepingBytes(raw);
    QStringDecoder decoder(shiftJis_ ? "Shift_JIS" : "IBM437");
    QString text = decoder.decode(raw);
    // Without the code page, the bytes are kept as they are.
    if (!decoder.isValid() || decoder.hasError()) return DecodeKeepingBytes(raw);
    return text;
}

QString CleanEntryPath(QString path) {
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1String("./")))
        path.remove(0, path.startsWith(QLatin1Char('/')) ? 1 : 2);
    return path;
}
