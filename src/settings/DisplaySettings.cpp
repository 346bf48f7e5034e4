/*
 * Moves display settings between a DisplaySettings record and one section of the config file.
 * Loading fetches each key as text, converts it and then replaces zeros in four fields by their
 * defaults. Each store function hands a lambda to StoreDisplayKeys, which loads the document, lets
 * the lambda set its keys and saves the whole again, so a store changes only its own keys of what
 * was read.
 */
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
    // The setter the lambdas receive: it overwrites an entry that exists and adds one that does
    // not. The section reference stays good meanwhile, as only entries are added.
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
        // Resets every field, so nothing the caller had in the record survives a file that cannot
        // be opened.
        record = DisplaySettings();
    } else {
        const QString section = QString::fromLatin1(kDisplaySection);
        // A missing key comes back as empty text, the same as a key stored without a value; the
        // conversions below cannot tell the two apart.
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
        const QString readAhead = text("ReadAheadMB").trimmed();
        // Only a number counts: text that is none is not read as 0, off.
        record.readAheadMB = readAhead.isEmpty() || !readAhead.front().isDigit()
                                 ? -1
                                 : qMin(SettingInteger(readAhead), kMaxReadAheadMB);
    }
    // Runs after both branches. Only these four fields treat 0 as not set; resizeMethod, whose
    // default is 1, keeps a 0 that was read.
    if (record.scrollStep == 0) record.scrollStep = 100;
    if (record.tearThreshold == 0) record.tearThreshold = 1300;
    if (record.scalePercent == 0) record.scalePercent = 100;
    if (record.timerMs == 0) record.timerMs = 500;
}

// The interval goes out under both timer keys, because loading reads both and the second one wins.
// The view flags, the book places and the last position have store functions of their own;
// readAheadMB is written by none of them, so its key keeps the text it was loaded with.
void StoreDisplaySettings(const DisplaySettings& record) {
    StoreDisplayKeys([&record](auto set) {
        set("srcollstep", FormatSettingNumber(record.scrollStep));
        set("hp_threshold", FormatSettingNumber(record.tearThreshold));
        set("scale_value", FormatSettingNumber(record.scalePercent));
        set("resize_type", FormatSettingNumber(record.resizeMethod));
        set("timer", FormatSettingNumber(record.timerMs));
        set("pagetimer", FormatSettingNumber(record.timerMs));
        set("ScrollOverlapPx", FormatSettingNumber(record.scrollOverlap));
    });
}

void StoreViewModes(bool fitWidth, bool fitHeight, bool fitScreen, bool smoothScroll, int wheelMode,
                    bool singleImage, bool moreFormats) {
    StoreDisplayKeys([&](auto set) {
        set("fit_w", Flag(fitWidth));
        set("fit_h", Flag(fitHeight));
        set("fit_s", Flag(fitScreen));
        set("bSmoothShift", Flag(smoothScroll));
        set("mw", FormatSettingNumber(wheelMode));
        set("sinImg", Flag(singleImage));
        set("moreformats", Flag(moreFormats));
    });
}

void StoreBookPlaces(bool on) {
    StoreDisplayKeys([on](auto set) { set("bookplaces", Flag(on)); });
}

// Path and offset go out in one save, so the file does not pair a new path with the offset of an
// earlier one.
void StoreLastPosition(const QString& path, int offset) {
    StoreDisplayKeys([&](auto set) {
        set("currentimgpath", path);
        set("soffset", FormatSettingNumber(offset));
    });
}
