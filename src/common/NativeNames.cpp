#include "common/NativeNames.h"

#include "common/Paths.h"

namespace {

bool IsKeptByte(char16_t c) {
    return c >= 0xDC80 && c <= 0xDCFF;
}

} // namespace

QString DecodeKeepingBytes(const char* data, qsizetype size) {
    QString text;
    text.reserve(size);
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    const auto* const end = p + size;
    auto cont = [&](int i) { return p + i < end && (p[i] & 0xC0) == 0x80; };
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            text.append(QChar(char16_t(b)));
            p += 1;
            continue;
        }
        if (b >= 0xC2 && b < 0xE0 && cont(1)) {
            text.append(QChar(char16_t(((b & 0x1F) << 6) | (p[1] & 0x3F))));
            p += 2;
            continue;
        }
        if (b >= 0xE0 && b < 0xF0 && cont(1) && cont(2)) {
            const char16_t c = char16_t(((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            const bool afterHigh = !text.isEmpty() && text.back().isHighSurrogate();
            // Not overlong, and not a lone unit that would read as a kept byte.
            if (c >= 0x800 && (!IsKeptByte(c) || afterHigh)) {
                text.append(QChar(c));
                p += 3;
                continue;
            }
        } else if (b >= 0xF0 && b < 0xF5 && cont(1) && cont(2) && cont(3)) {
            const char32_t c = char32_t(((b & 0x07) << 18) | ((p[1] & 0x3F) << 12) |
                                        ((p[2] & 0x3F) << 6) | (p[3] & 0x3F));
            if (c >= 0x10000 && c <= 0x10FFFF) {
                text.append(QChar::highSurrogate(c));
                text.append(QChar::lowSurrogate(c));
                p += 4;
                continue;
            }
        }
        text.append(QChar(char16_t(0xDC00 + b)));
        p += 1;
    }
    return text;
}

QByteArray EncodeKeepingBytes(const QString& text, bool halvesApart) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool afterHigh = i > 0 && QChar::isHighSurrogate(text[i - 1].unicode());
        if (c < 0x80) {
            out.append(char(c));
        } else if (c < 0x800) {
            out.append(char(0xC0 | (c >> 6)));
            out.append(char(0x80 | (c & 0x3F)));
        } else if (IsKeptByte(c) && !afterHigh) {
            out.append(char(c - 0xDC00));
        } else if (!halvesApart && QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                   QChar::isLowSurrogate(text[i + 1].unicode())) {
            const char32_t u = QChar::surrogateToUcs4(c, text[i + 1].unicode());
            out.append(char(0xF0 | (u >> 18)));
            out.append(char(0x80 | ((u >> 12) & 0x3F)));
            out.append(char(0x80 | ((u >> 6) & 0x3F)));
            out.append(char(0x80 | (u & 0x3F)));
            ++i;
        } else { // any other unit, a surrogate half included, in three bytes
            out.append(char(0xE0 | (c >> 12)));
            out.append(char(0x80 | ((c >> 6) & 0x3F)));
            out.append(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

QByteArray NativePath(const QString& path) {
    return EncodeKeepingBytes(path.isEmpty() ? QString(PathSeparator()) : path);
}

QString DisplayName(const QString& text) {
    QString shown = text;
    for (QChar& c : shown) {
        if (IsKeptByte(c.unicode())) c = QChar(char16_t(c.unicode() - 0xDC00));
    }
    return shown;
}
