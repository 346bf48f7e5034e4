#include "common/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool IsCSpace(char16_t c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char16_t c) {
    return c >= '0' && c <= '9';
}

} // namespace

bool SkipSpaceAndSign(const QString& text, qsizetype& at) {
    const qsizetype n = text.size();
    while (at < n && IsCSpace(text[at].unicode())) ++at;
    bool negative = false;
    if (at < n && (text[at] == QLatin1Char('+') || text[at] == QLatin1Char('-'))) {
        negative = text[at] == QLatin1Char('-');
        ++at;
    }
    return negative;
}

QString FormatSettingNumber(double value) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

double ParseSettingNumber(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    const bool negative = SkipSpaceAndSign(text, i);
    // Take the longest run of characters a decimal number can hold; the
    // parser below stops where the number really ends.
    std::string digits;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (!(IsDigit(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-')) break;
        digits.push_back(char(c));
    }
    if (digits.empty() ||
        !(IsDigit(digits[0]) || (digits[0] == '.' && digits.size() > 1 && IsDigit(digits[1]))))
        return 0;
    double value = 0;
    const char* first = digits.data();
    const auto result =
        std::from_chars(first, first + digits.size(), value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large gives infinity, too small gives zero, as strtod does.
        const std::string_view read(first, std::size_t(result.ptr - first));
        const auto e = read.find_first_of("eE");
        const bool tiny = e != std::string_view::npos && e + 1 < read.size() && read[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (result.ec != std::errc()) {
        return 0;
    }
    return negative ? -value : value;
}

int TruncateToInt(double value) {
    const double v = std::trunc(value);
    if (std::isnan(v)) return 0;
    // Out of range (or infinite) numbers are held to the nearest int.
    if (v >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(v);
}

int SettingInteger(const QString& text) {
    return TruncateToInt(ParseSettingNumber(text));
}

bool SettingFlag(const QString& text) {
    return SettingInteger(text) == 1;
}

quint32 ParseKeyCode(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    const bool negative = SkipSpaceAndSign(text, i);
    // Read as a 32-bit signed number (held at its limits), then kept as the
    // unsigned code with the same bits.
    qint64 value = 0;
    for (; i < n && IsDigit(text[i].unicode()); ++i) {
        value = value * 10 + (text[i].unicode() - '0');
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1) break;
    }
    if (negative) value = -value;
    value = std::clamp<qint64>(value, std::numeric_limits<qint32>::min(),
                               std::numeric_limits<qint32>::max());
    return quint32(qint32(value));
}
