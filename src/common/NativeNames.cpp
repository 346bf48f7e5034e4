#include "common/NativeNames.h"

#include "common/Paths.h"

namespace {

bool IsKeptByte(char16_t c) {
    return c >= 0xDC80 && c <= 0xDCFF;
}

// The code of a valid three-byte sequence at p (not overlong), or 0.
char16_t ThreeByteUnit(const unsigned char* p, const unsigned char* end) {
    if (end - p < 3 || p[0] < 0xE0 || p[0] >= 0xF0 || (p[1] & 0xC0) != 0x80 ||
        (p[2] & 0xC0) != 0x80)
        return 0;
    const char16_t c = char16_t(((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
    return c >= 0x800 ? c : 0;
}

// The code point of a valid four-byte sequence at p, or 0.
char32_t FourByteCode(const unsigned char* p, const unsigned char* end) {
    if (end - p < 4 || p[0] < 0xF0 || p[0] >= 0xF5 || (p[1] & 0xC0) != 0x80 ||
        (p[2] & 0xC0) != 0x80 || (p[3] & 0xC0) != 0x80)
        return 0;
    const char32_t c = char32_t(((p[0] & 0x07) << 18) | ((p[1] & 0x3F) << 12) |
                                ((p[2] & 0x3F) << 6) | (p[3] & 0x3F));
    return c >= 0x10000 && c <= 0x10FFFF ? c : 0;
}

// What follows a three-byte high half at p: a three-byte low half, a byte
// that starts no sequence and is kept (U+DC80..U+DCFF, a low half too), or
// anything else.
enum class AfterHigh { Other, LowHalf, KeptByte };
AfterHigh UnitAfterHigh(const unsigned char* p, const unsigned char* end) {
    if (p == end || *p < 0x80) return AfterHigh::Other;
    const auto cont = [&](int i) { return p + i < end && (p[i] & 0xC0) == 0x80; };
    const unsigned char b = *p;
    if (b >= 0xC2 && b < 0xE0 && cont(1)) return AfterHigh::Other;
    if (const char16_t c = ThreeByteUnit(p, end))
        return QChar::isLowSurrogate(c) ? AfterHigh::LowHalf : AfterHigh::Other;
    return FourByteCode(p, end) != 0 ? AfterHigh::Other : AfterHigh::KeptByte;
}

} // namespace

QString DecodeKeepingBytes(const char* data, qsizetype size, bool joinHalves) {
    QString text;
    text.reserve(size);
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    const auto* const end = p + size;
    auto cont = [&](int i) { return p + i < end && (p[i] & 0xC0) == 0x80; };
    const unsigned char* highRunEnd = p; // three-byte high halves up to here were judged
    bool highRunTaken = false;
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
            const char16_t c = ThreeByteUnit(p, end);
            const bool afterHigh = !text.isEmpty() && text.back().isHighSurrogate();
            // Not overlong, not a lone unit that would read as a kept byte,
            // and not a high half that would join what follows when encoded
            // (with joinHalves, it joins a three-byte low half). Halves in a
            // row share the fate of the last: one whose bytes are kept is a
            // low unit after the one before.
            if (QChar::isHighSurrogate(c) && p >= highRunEnd) {
                highRunEnd = p;
                while (QChar::isHighSurrogate(ThreeByteUnit(highRunEnd, end))) highRunEnd += 3;
                const AfterHigh next = UnitAfterHigh(highRunEnd, end);
                highRunTaken =
                    next == AfterHigh::Other || (joinHalves && next == AfterHigh::LowHalf);
            }
            if (c != 0 && (!IsKeptByte(c) || afterHigh) &&
                (!QChar::isHighSurrogate(c) || highRunTaken)) {
                text.append(QChar(c));
                p += 3;
                continue;
            }
        } else if (const char32_t c = FourByteCode(p, end)) {
            text.append(QChar::highSurrogate(c));
            text.append(QChar::lowSurrogate(c));
            p += 4;
            continue;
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

namespace {

// A control character has no glyph, and a line break makes a one-line pane
// two lines tall: each C0 control and DEL shows as its own picture (U+240A
// for a line feed, U+240D for a carriage return: names that differ by them
// look different), a line break with no picture of its own as U+2424, and
// the other C1 controls, a kept byte 0x80..0x9F among them, as U+FFFD.
char16_t ShownCharacter(char16_t c) {
    if (c < 0x20) return char16_t(0x2400 + c);
    if (c == 0x7F) return 0x2421;
    if (c == 0x85 || c == 0x2028 || c == 0x2029) return 0x2424;
    if (c >= 0x80 && c < 0xA0) return 0xFFFD;
    return c;
}

} // namespace

QString DisplayName(const QString& text) {
    QString shown = text;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const char16_t u = shown[i].unicode();
        // The low half of a pair (a character past U+FFFF) is no kept byte.
        if (IsKeptByte(u) && !(i > 0 && QChar::isHighSurrogate(text[i - 1].unicode())))
            shown[i] = QChar(u < 0xDCA0 ? char16_t(0xFFFD) : char16_t(u - 0xDC00));
        else
            shown[i] = QChar(ShownCharacter(u));
    }
    return shown;
}
