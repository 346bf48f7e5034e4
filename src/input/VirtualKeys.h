#pragma once

#include <Qt>
#include <QtGlobal>

class QKeyEvent;

// The Windows virtual-key code of a Qt key (US layout for punctuation), 0 for
// keys without one. Keypad keys carry Qt::KeypadModifier.
quint32 VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers);
// The code of a key event: the native virtual key on Windows, the map above
// elsewhere.
quint32 VirtualKeyOf(const QKeyEvent& event);
