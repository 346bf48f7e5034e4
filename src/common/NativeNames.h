#pragma once

#include <QByteArray>
#include <QString>

// UTF-8 text that keeps bytes which are not UTF-8: each such byte becomes
// the lone surrogate U+DC80..U+DCFF and turns back into the same byte. File
// names from archives made with legacy encodings survive the round trip from
// the listing to the decoder and to a move; settings files keep every byte.

// Decodes bytes; a four-byte sequence reads as a surrogate pair, and the
// three-byte form of a surrogate half is accepted as that half. A name
// decodes to a text that encodes to the same bytes: a three-byte high half
// that a low half or a kept byte follows would encode as one four-byte
// sequence, so its bytes are kept. With joinHalves (a text written each
// half apart, as settings files are) such halves make the pair.
QString DecodeKeepingBytes(const char* data, qsizetype size, bool joinHalves = false);
inline QString DecodeKeepingBytes(const QByteArray& bytes, bool joinHalves = false) {
    return DecodeKeepingBytes(bytes.constData(), bytes.size(), joinHalves);
}
// Encodes text, kept bytes as themselves. Surrogate pairs become one
// four-byte sequence, or with halvesApart each half its own three bytes.
QByteArray EncodeKeepingBytes(const QString& text, bool halvesApart = false);

// The bytes of a path as the file system holds it ("/" for the empty root).
QByteArray NativePath(const QString& path);
// A name shown to the reader: kept bytes read as Latin-1 characters, and
// control characters (a line break among them) as visible stand-ins, so
// that the name stays on one line. For showing only: the stand-ins name no
// file.
QString DisplayName(const QString& text);
