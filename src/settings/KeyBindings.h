#pragma once

#include "input/KeyAction.h"

#include <QString>

#include <array>
#include <span>

// The virtual-key code bound to each key action.
class KeyBindings {
public:
    quint32 operator[](KeyAction action) const { return codes_[std::size_t(action)]; }
    quint32& operator[](KeyAction action) { return codes_[std::size_t(action)]; }
    bool operator==(const KeyBindings&) const = default;

private:
    std::array<quint32, kKeyActionCount> codes_{};
};

// Where an action's binding is kept: its key in section "keysetting" of
// config.ini, and the code it has when that key is missing, zero or no number.
struct KeyBindingEntry {
    KeyAction action;
    const char* key;
    quint32 defaultCode;
};

inline const char* const kKeySection = "keysetting";

KeyBindings DefaultKeyBindings(std::span<const KeyBindingEntry> entries);
KeyBindings LoadKeyBindings(std::span<const KeyBindingEntry> entries);
void StoreKeyBindings(const KeyBindings& record, std::span<const KeyBindingEntry> entries);
// The name shown for a code: a digit or capital letter, the SDK name of a
// named key, or the Windows-1252 character of the code's low byte.
QString VirtualKeyName(quint32 code);
