#pragma once

#include <QString>

#include <array>

// The fifteen keyboard actions' virtual-key codes, named after their keys in
// section "keysetting" of config.ini.
struct KeyBindings {
    quint32 su = 38, sd = 40, pu = 33, pd = 34, fu = 97, fd = 98, iu = 37, id = 39, fs = 46,
            cpa = 90, cpb = 88, mpa = 65, mpb = 83, mfpa = 81, mfpb = 87;
    bool operator==(const KeyBindings&) const = default;
};

// One row per action, in record order: its key, its field, its default code,
// and the label of the key settings dialog.
struct KeyBindingInfo {
    const char* key;
    quint32 KeyBindings::*code;
    quint32 defaultCode;
    const char* label;
};
const std::array<KeyBindingInfo, 15>& KeyBindingTable();

inline const char* const kKeySection = "keysetting";

void LoadKeyBindings(KeyBindings& record);
void StoreKeyBindings(const KeyBindings& record);
// The name shown for a code: a digit or capital letter, the SDK name of a
// named key, or the Windows-1252 character of the code's low byte.
QString VirtualKeyName(quint32 code);
