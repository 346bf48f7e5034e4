#include "settings/DisplaySettings.h"

#include "settings/IniFile.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

QString ConfigPath() {
    return SettingsFilePath(QString::fromLatin1(kConfigFileName));
}

QString Flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Every store: load the whole file, set its own keys, write it all back.
template <typename Change> void StoreDisplayKeys(Change change) {
    const QString path = ConfigPath();
    IniFile ini;
    ini.Load(path);
    IniSection& section = ini.GetOrAddSection(QString::fromLatin1(kDisplaySection));
    auto set = [&section](const char* key, const QString& value) {
        section.GetOrAddEntry(QString::fromLatin1(key)).value = value;
    };
    change(set);
    ini.Save(path);
}

bool IsCSpace(char16_t c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char16_t c) {
    return c >= '0' && c <= '9';
}

} // namespace

QString FormatSettingNumber(double value) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

double ParseSettingNumber(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && IsCSpace(text[i].unicode())) ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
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

void LoadDisplaySettings(DisplaySettings& record) {
    IniFile ini;
    if (!ini.Load(ConfigPath())) {
        record = DisplaySettings();
    } else {
        const QString section = QString::fromLatin1(kDisplaySection);
        auto text = [&](const char* key) {
            return ini.GetValue(section, QString::fromLatin1(key));
        };
        record.srcollstep = ParseSettingNumber(text("srcollstep"));
        record.hp_threshold = SettingInteger(text("hp_threshold"));
        record.scale_value = SettingInteger(text("scale_value"));
        record.resize_type = SettingInteger(text("resize_type"));
        record.timer = SettingInteger(text("timer"));
        record.timer = SettingInteger(text("pagetimer")); // the later key decides
        record.soffset = SettingInteger(text("soffset"));
        record.currentimgpath = text("currentimgpath");
        record.ScrollOverlapPx = SettingInteger(text("ScrollOverlapPx"));
        record.fit_w = SettingFlag(text("fit_w"));
        record.fit_h = SettingFlag(text("fit_h"));
        record.fit_s = SettingFlag(text("fit_s"));
        record.sinImg = SettingFlag(text("sinImg"));
        record.bSmoothShift = SettingFlag(text("bSmoothShift"));
        record.mw = SettingInteger(text("mw"));
    }
    if (record.srcollstep == 0) record.srcollstep = 100;
    if (record.hp_threshold == 0) record.hp_threshold = 1300;
    if (record.scale_value == 0) record.scale_value = 100;
    if (record.timer == 0) record.timer = 500;
}

void StoreDisplaySettings(const DisplaySettings& record) {
    StoreDisplayKeys([&record](auto set) {
        set("srcollstep", FormatSettingNumber(record.srcollstep));
        set("hp_threshold", FormatSettingNumber(record.hp_threshold));
        set("scale_value", FormatSettingNumber(record.scale_value));
        set("resize_type", FormatSettingNumber(record.resize_type));
        set("timer", FormatSettingNumber(record.timer));
        set("pagetimer", FormatSettingNumber(record.timer));
        set("ScrollOverlapPx", FormatSettingNumber(record.ScrollOverlapPx));
    });
}

void StoreViewModes(bool fit_w, bool fit_h, bool fit_s, bool bSmoothShift, int mw, bool sinImg) {
    StoreDisplayKeys([&](auto set) {
        set("fit_w", Flag(fit_w));
        set("fit_h", Flag(fit_h));
        set("fit_s", Flag(fit_s));
        set("bSmoothShift", Flag(bSmoothShift));
        set("mw", FormatSettingNumber(mw));
        set("sinImg", Flag(sinImg));
    });
}

void StoreLastPosition(const QString& path, int offset) {
    StoreDisplayKeys([&](auto set) {
        set("currentimgpath", path);
        set("soffset", FormatSettingNumber(offset));
    });
}
