#pragma once

#include <QByteArray>
#include <QString>

// UTF-8 text that keeps bytes which are not UTF-8: each such byte becomes
// the lone surrogate U+DC80..U+DCFF and turns back into the same byte. File
// names from archives made with legacy encodings survive the round trip from
// the listing to the decoder and to a move; settings files keep every byte.

// Decodes bytes; a four-byte sequence reads as a surrogate pair, and the
// three-byte form of a surrogate half is accepted as that half.
QString DecodeKeepingBytes(const char* data, qsizetype size);
inline QString DecodeKeepingBytes(const QByteArray& bytes) {
    return DecodeKeepingBytes(bytes.constData(), bytes.size());
}
// Encodes text, kept bytes as themselves. Surrogate pairs become one
// four-byte sequence, or with halvesApart each half its own three bytes.
QByteArray EncodeKeepingBytes(const QString& text, bool halvesApart = false);

// The bytes of a path as the file system holds it ("/" for the empty root).
QByteArray NativePath(const QString& path);
// A name shown to the reader: kept bytes read as Latin-1 characters.
QString DisplayName(const QString& text);
