#include "settings/DisplaySettings.h"

#include "settings/IniFile.h"

#include "common/NumberText.h"
#include "common/SettingsPath.h"

namespace {

QString Flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Every store: load the whole file, set its own keys, write it all back;
// change is told whether the store makes the file.
template <typename Change> void StoreDisplayKeys(Change change) {
    const QString path = ConfigFilePath();
    IniFile ini;
    const bool existed = ini.Load(path);
    IniSection& section = ini.GetOrAddSection(QString::fromLatin1(kDisplaySection));
    auto set = [&section](const char* key, const QString& value) {
        section.GetOrAddEntry(QString::fromLatin1(key)).value = value;
    };
    change(set, !existed);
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
        record.scrollStep = ParseSettingNumber(text("srcollstep"));
        record.tearThreshold = SettingInteger(text("hp_threshold"));
        record.scalePercent = SettingInteger(text("scale_value"));
        record.resizeMethod = SettingInteger(text("resize_type"));
        record.timerMs = SettingInteger(text("timer"));
        record.timerMs = SettingInteger(text("pagetimer")); // the later key decides
        record.scrollOffset = SettingInteger(text("soffset"));
        record.currentImagePath = text("currentimgpath");
        record.scrollOverlap = SettingInteger(text("ScrollOverlapPx"));
        record.fitWidth = SettingFlag(text("fit_w"));
        record.fitHeight = SettingFlag(text("fit_h"));
        record.fitScreen = SettingFlag(text("fit_s"));
        record.singleImage = SettingFlag(text("sinImg"));
        record.smoothScroll = SettingFlag(text("bSmoothShift"));
        record.wheelMode = SettingInteger(text("mw"));
        record.moreFormats = SettingFlag(text("moreformats"));
        record.bookPlaces = text("bookplaces").isEmpty() || SettingFlag(text("bookplaces"));
        const QString backdrop = text("transparency").trimmed();
        record.backdrop = backdrop.isEmpty() ? DisplaySettings().backdrop : SettingInteger(backdrop);
        const QString readAhead = text("ReadAheadMB").trimmed();
        // Only a number counts: text that is none is not read as 0, off.
        record.readAheadMB = readAhead.isEmpty() || !readAhead.front().isDigit()
                                 ? -1
                                 : qMin(SettingInteger(readAhead), kMaxReadAheadMB);
    }
    if (record.scrollStep == 0) record.scrollStep = 100;
    if (record.tearThreshold == 0) record.tearThreshold = 1300;
    if (record.scalePercent == 0) record.scalePercent = 100;
    if (record.timerMs == 0) record.timerMs = 500;
}

void StoreDisplaySettings(const DisplaySettings& record) {
    StoreDisplayKeys([&record](auto set, bool) {
        set("srcollstep", FormatSettingNumber(record.scrollStep));
        set("hp_threshold", FormatSettingNumber(record.tearThreshold));
        set("scale_value", FormatSettingNumber(record.scalePercent));
        set("resize_type", FormatSettingNumber(record.resizeMethod));
        set("timer", FormatSettingNumber(record.timerMs));
        set("pagetimer", FormatSettingNumber(record.timerMs));
        set("ScrollOverlapPx", FormatSettingNumber(record.scrollOverlap));
    });
}

// The resampling in force, into a file the store makes.
template <typename Set> void SetResizeIfNew(Set set, bool makesFile, int resizeMethod) {
    if (makesFile) set("resize_type", FormatSettingNumber(resizeMethod));
}

void StoreViewModes(bool fitWidth, bool fitHeight, bool fitScreen, bool smoothScroll, int wheelMode,
                    bool singleImage, bool moreFormats, int resizeMethod) {
    StoreDisplayKeys([&](auto set, bool makesFile) {
        SetResizeIfNew(set, makesFile, resizeMethod);
        set("fit_w", Flag(fitWidth));
        set("fit_h", Flag(fitHeight));
        set("fit_s", Flag(fitScreen));
        set("bSmoothShift", Flag(smoothScroll));
        set("mw", FormatSettingNumber(wheelMode));
        set("sinImg", Flag(singleImage));
        set("moreformats", Flag(moreFormats));
    });
}

void StoreBookPlaces(bool on, int resizeMethod) {
    StoreDisplayKeys([&](auto set, bool makesFile) {
        SetResizeIfNew(set, makesFile, resizeMethod);
        set("bookplaces", Flag(on));
    });
}

void StoreLastPosition(const QString& path, int offset, int resizeMethod) {
    StoreDisplayKeys([&](auto set, bool makesFile) {
        set("currentimgpath", path);
        set("soffset", FormatSettingNumber(offset));
        SetResizeIfNew(set, makesFile, resizeMethod);
    });
}
