#include "settings/DisplaySettings.h"

#include "settings/IniFile.h"

#include "common/NumberText.h"
#include "common/SettingsPath.h"

namespace {

QString Flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Every store: load the whole file, set its own keys, write it all back.
template <typename Change> void StoreDisplayKeys(Change change) {
    const QString path = ConfigFilePath();
    IniFile ini;
    ini.Load(path);
    IniSection& section = ini.GetOrAddSection(QString::fromLatin1(kDisplaySection));
    auto set = [&section](const char* key, const QString& value) {
        section.GetOrAddEntry(QString::fromLatin1(key)).value = value;
    };
    change(set);
    ini.Save(path);
}

} // namespace

void LoadDisplaySettings(DisplaySettings& record) {
    IniFile ini;
    if (!ini.Load(ConfigFilePath())) {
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
