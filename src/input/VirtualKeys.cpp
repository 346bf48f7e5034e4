/*
 * Translates Qt key codes into Windows virtual-key codes, and such codes back into text for menus.
 * Digits, letters and function keys run in sequence in both numberings and are converted by
 * arithmetic; the rest goes through two tables, one for the keypad and one for the main keyboard.
 * Both directions read the same tables, so an entry added for one can change the answers of the
 * other. Zero stands for no match throughout.
 */
#include "input/VirtualKeys.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace {

struct KeyCode {
    int qt;
    quint32 vk;
};

// Keys of the numeric keypad that differ from their main-keyboard twins.
constexpr KeyCode kKeypad[] = {
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107},  {Qt::Key_Minus, 109}, {Qt::Key_Period, 110},
    {Qt::Key_Comma, 110},    {Qt::Key_Slash, 111}, {Qt::Key_Enter, 13},  {Qt::Key_Clear, 12},
};

// Order matters where several keys share a code: VirtualKeyLabel takes the first, so 187 is named
// by Key_Equal and not Key_Plus, and 13 by Key_Return. Lookups from Qt go by the key instead, and
// each key is listed once here.
constexpr KeyCode kKeys[] = {
    {Qt::Key_Backspace, 8},
    {Qt::Key_Tab, 9},
    {Qt::Key_Backtab, 9},
    {Qt::Key_Clear, 12},
    {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},
    {Qt::Key_AltGr, 18},
    {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},
    {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},
    {Qt::Key_Select, 41},
    {Qt::Key_Printer, 42},
    {Qt::Key_Execute, 43},
    {Qt::Key_Print, 44},
    {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},
    {Qt::Key_Help, 47},
    {Qt::Key_Meta, 91},
    {Qt::Key_Super_L, 91},
    {Qt::Key_Super_R, 92},
    {Qt::Key_Menu, 93},
    {Qt::Key_Sleep, 95},
    {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},
    {Qt::Key_Back, 166},
    {Qt::Key_Forward, 167},
    {Qt::Key_Refresh, 168},
    {Qt::Key_Stop, 169},
    {Qt::Key_Search, 170},
    {Qt::Key_Favorites, 171},
    {Qt::Key_HomePage, 172},
    {Qt::Key_VolumeMute, 173},
    {Qt::Key_VolumeDown, 174},
    {Qt::Key_VolumeUp, 175},
    {Qt::Key_MediaNext, 176},
    {Qt::Key_MediaPrevious, 177},
    {Qt::Key_MediaStop, 178},
    {Qt::Key_MediaTogglePlayPause, 179},
    {Qt::Key_LaunchMail, 180},
    {Qt::Key_LaunchMedia, 181},
    {Qt::Key_Launch0, 182},
    {Qt::Key_Launch1, 183},
    // Punctuation as the OEM keys of a US layout, shifted or not.
    {Qt::Key_Semicolon, 186},
    {Qt::Key_Colon, 186},
    {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},
    {Qt::Key_Comma, 188},
    {Qt::Key_Less, 188},
    {Qt::Key_Minus, 189},
    {Qt::Key_Underscore, 189},
    {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},
    {Qt::Key_Slash, 191},
    {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192},
    {Qt::Key_AsciiTilde, 192},
    {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},
    {Qt::Key_Backslash, 220},
    {Qt::Key_Bar, 220},
    {Qt::Key_BracketRight, 221},
    {Qt::Key_BraceRight, 221},
    {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},
    // Shifted digits of a US layout are their digit keys.
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
};

// A linear scan that returns the first match; 0 means not found, so no entry may carry the code 0.
quint32 Lookup(const KeyCode* begin, const KeyCode* end, int qtKey) {
    for (const KeyCode* k = begin; k != end; ++k) {
        if (k->qt == qtKey) return k->vk;
    }
    return 0;
}

} // namespace

quint32 VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // Key_0 to Key_9 equal the codes 48 to 57, so main-row digits pass unchanged; keypad 2 gives
    // 96 + 2 = 98.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return keypad ? quint32(96 + (qtKey - Qt::Key_0)) : quint32(qtKey);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return quint32(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return quint32(112 + (qtKey - Qt::Key_F1));
    // The keypad table goes first because it overrides the main one: Key_Plus is 107 there and 187
    // in kKeys. Keypad keys it lacks, such as the arrows, fall through to kKeys.
    if (keypad) {
        if (const quint32 vk = Lookup(std::begin(kKeypad), std::end(kKeypad), qtKey)) return vk;
    }
    return Lookup(std::begin(kKeys), std::end(kKeys), qtKey);
}

quint32 VirtualKeyOf(const QKeyEvent& event) {
#ifdef Q_OS_WIN
    return event.nativeVirtualKey();
#else
    return VirtualKeyFromQt(event.key(), event.modifiers());
#endif
}

QString VirtualKeyLabel(quint32 code) {
    int key = 0;
    if (code >= '0' && code <= '9') key = int(code);
    else if (code >= 'A' && code <= 'Z') key = int(code);
    else if (code >= 96 && code <= 105) key = int(Qt::Key_0 + (code - 96)) | Qt::KeypadModifier;
    else if (code >= 112 && code <= 135) key = int(Qt::Key_F1 + (code - 112));
    // Codes below 106 are skipped, so 12 and 13, shared with the main keyboard, get their names
    // from kKeys without the keypad modifier. Code 110 matches two entries; the test on key keeps
    // the first, Key_Period.
    for (const KeyCode& k : kKeypad) {
        if (!key && k.vk == code && code >= 106) key = k.qt | Qt::KeypadModifier;
    }
    // The first of the keys that give the code names it.
    for (const KeyCode& k : kKeys) {
        if (!key && k.vk == code) key = k.qt;
    }
    return key ? QKeySequence(key).toString(QKeySequence::NativeText) : QString();
}
