/*
 * Keeps the key bindings in the config file and turns key codes into display names. Loading starts
 * from the defaults and lets each usable code in the file replace one; storing reads the file,
 * sets one decimal number per entry and writes it back. The caller's entry table drives both
 * directions, so action, key name and default stay paired. Naming a code does not touch the file:
 * it tries digits and letters, then the name tables, then a single character.
 */
#include "settings/KeyBindings.h"

#include "settings/IniFile.h"

#include "common/NumberText.h"
#include "common/SettingsPath.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Both ends are inclusive, and names points at an array the struct does not own, with the name of
// code first at index 0.
struct NamedRange {
    quint32 first, last;
    const char* const* names;
};

// Names of the covered codes, in code order, range by range.
const char* const kNames1[] = {"VK_LBUTTON", "VK_RBUTTON",  "VK_CANCEL",
                               "VK_MBUTTON", "VK_XBUTTON1", "VK_XBUTTON2"};
const char* const kNames8[] = {"VK_BACK", "VK_TAB"};
const char* const kNames12[] = {"VK_CLEAR", "VK_RETURN"};
const char* const kNames16[] = {"VK_SHIFT", "VK_CONTROL", "VK_MENU",
                                "VK_PAUSE", "VK_CAPITAL", "VK_KANA"};
const char* const kNames23[] = {"VK_JUNJA", "VK_FINAL", "VK_KANJI"};
// Position alone gives a name its code: the 21 names here cover 27 to 47, so one inserted or
// dropped in the middle would shift the names after it.
const char* const kNames27[] = {
    "VK_ESCAPE", "VK_CONVERT", "VK_NONCONVERT", "VK_ACCEPT", "VK_MODECHANGE", "VK_SPACE",
    "VK_PRIOR",  "VK_NEXT",    "VK_END",        "VK_HOME",   "VK_LEFT",       "VK_UP",
    "VK_RIGHT",  "VK_DOWN",    "VK_SELECT",     "VK_PRINT",  "VK_EXECUTE",    "VK_SNAPSHOT",
    "VK_INSERT", "VK_DELETE",  "VK_HELP"};
const char* const kNames91[] = {"VK_LWIN", "VK_RWIN", "VK_APPS"};
const char* const kNames95[] = {
    "VK_SLEEP",   "VK_NUMPAD0",   "VK_NUMPAD1",  "VK_NUMPAD2", "VK_NUMPAD3", "VK_NUMPAD4",
    "VK_NUMPAD5", "VK_NUMPAD6",   "VK_NUMPAD7",  "VK_NUMPAD8", "VK_NUMPAD9", "VK_MULTIPLY",
    "VK_ADD",     "VK_SEPARATOR", "VK_SUBTRACT", "VK_DECIMAL", "VK_DIVIDE",  "VK_F1",
    "VK_F2",      "VK_F3",        "VK_F4",       "VK_F5",      "VK_F6",      "VK_F7",
    "VK_F8",      "VK_F9",        "VK_F10",      "VK_F11",     "VK_F12",     "VK_F13",
    "VK_F14",     "VK_F15",       "VK_F16",      "VK_F17",     "VK_F18",     "VK_F19",
    "VK_F20",     "VK_F21",       "VK_F22",      "VK_F23",     "VK_F24"};
const char* const kNames144[] = {"VK_NUMLOCK",        "VK_SCROLL",         "VK_OEM_NEC_EQUAL",
                                 "VK_OEM_FJ_MASSHOU", "VK_OEM_FJ_TOUROKU", "VK_OEM_FJ_LOYA",
                                 "VK_OEM_FJ_ROYA"};
const char* const kNames160[] = {"VK_LSHIFT",
                                 "VK_RSHIFT",
                                 "VK_LCONTROL",
                                 "VK_RCONTROL",
                                 "VK_LMENU",
                                 "VK_RMENU",
                                 "VK_BROWSER_BACK",
                                 "VK_BROWSER_FORWARD",
                                 "VK_BROWSER_REFRESH",
                                 "VK_BROWSER_STOP",
                                 "VK_BROWSER_SEARCH",
                                 "VK_BROWSER_FAVORITES",
                                 "VK_BROWSER_HOME",
                                 "VK_VOLUME_MUTE",
                                 "VK_VOLUME_DOWN",
                                 "VK_VOLUME_UP",
                                 "VK_MEDIA_NEXT_TRACK",
                                 "VK_MEDIA_PREV_TRACK",
                                 "VK_MEDIA_STOP",
                                 "VK_MEDIA_PLAY_PAUSE",
                                 "VK_LAUNCH_MAIL",
                                 "VK_LAUNCH_MEDIA_SELECT",
                                 "VK_LAUNCH_APP1",
                                 "VK_LAUNCH_APP2"};
const char* const kNames186[] = {"VK_OEM_1",      "VK_OEM_PLUS", "VK_OEM_COMMA", "VK_OEM_MINUS",
                                 "VK_OEM_PERIOD", "VK_OEM_2",    "VK_OEM_3"};
const char* const kNames219[] = {"VK_OEM_4", "VK_OEM_5", "VK_OEM_6", "VK_OEM_7", "VK_OEM_8"};
const char* const kNames225[] = {"VK_OEM_AX",     "VK_OEM_102",   "VK_ICO_HELP", "VK_ICO_00",
                                 "VK_PROCESSKEY", "VK_ICO_CLEAR", "VK_PACKET"};

// Takes the array length from its type, so last follows from the list: Range(1, kNames1) has 6
// names and ends at 1 + 6 - 1 = 6.
template <std::size_t N> constexpr NamedRange Range(quint32 first, const char* const (&names)[N]) {
    return {first, first + quint32(N) - 1, names};
}

// The ranges do not overlap, so the order of the search does not change its result. Codes in the
// gaps, such as 7 or 94, get no name here.
constexpr NamedRange kNamedRanges[] = {
    Range(1, kNames1),     Range(8, kNames8),     Range(12, kNames12),   Range(16, kNames16),
    Range(23, kNames23),   Range(27, kNames27),   Range(91, kNames91),   Range(95, kNames95),
    Range(144, kNames144), Range(160, kNames160), Range(186, kNames186), Range(219, kNames219),
    Range(225, kNames225)};

// Windows-1252 for 0x80..0x9F; the unassigned bytes keep their own code.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

// An action without an entry keeps code 0 from the zeroed array; if two entries share an action,
// the later one wins.
KeyBindings DefaultKeyBindings(std::span<const KeyBindingEntry> entries) {
    KeyBindings record;
    for (const KeyBindingEntry& entry : entries) record[entry.action] = entry.defaultCode;
    return record;
}

KeyBindings LoadKeyBindings(std::span<const KeyBindingEntry> entries) {
    KeyBindings record = DefaultKeyBindings(entries);
    IniFile ini;
    if (!ini.Load(ConfigFilePath())) return record;
    const QString section = QString::fromLatin1(kKeySection);
    for (const KeyBindingEntry& entry : entries) {
        const quint32 code = ParseKeyCode(ini.GetValue(section, QString::fromLatin1(entry.key)));
        // Zero stands for no usable number, so the default set above stays. Hence a binding stored
        // as 0 comes back as its default.
        if (code != 0) record[entry.action] = code;
    }
    return record;
}

void StoreKeyBindings(const KeyBindings& record, std::span<const KeyBindingEntry> entries) {
    const QString path = ConfigFilePath();
    IniFile ini;
    // Save writes the file whole, so its present content is read first; otherwise the other
    // sections and keys would be lost.
    ini.Load(path);
    IniSection& section = ini.GetOrAddSection(QString::fromLatin1(kKeySection));
    for (const KeyBindingEntry& entry : entries)
        section.GetOrAddEntry(QString::fromLatin1(entry.key)).value =
            QString::number(record[entry.action]);
    ini.Save(path);
}

QString VirtualKeyName(quint32 code) {
    // These codes equal the ASCII codes of 0-9 and A-Z: 65 gives A.
    if ((code >= 48 && code <= 57) || (code >= 65 && code <= 90))
        return QString(QChar(char16_t(code)));
    for (const NamedRange& range : kNamedRanges) {
        if (code >= range.first && code <= range.last)
            return QString::fromLatin1(range.names[code - range.first]);
    }
    // The name tables were searched with the full code, but the character comes from its low byte:
    // 0x12C is in no range and yields 0x2C, a comma. A low byte of 0 gives an empty string.
    const quint32 low = code & 0xFF;
    if (low == 0) return QString();
    // 0x80 picks entry 0, the euro sign, while codes from 0xA0 up already match Unicode.
    const char16_t c = (low >= 0x80 && low < 0xA0) ? kCp1252High[low - 0x80] : char16_t(low);
    return QString(QChar(c));
}
