#pragma once

#include <Qt>
#include <QString>
#include <QtGlobal>

class QKeyEvent;

// The Windows virtual-key code of a Qt key (US layout for punctuation), 0 for
// keys without one. Keypad keys carry Qt::KeypadModifier.
quint32 VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers);
// The code of a key event: the native virtual key on Windows, the map above
// elsewhere.
quint32 VirtualKeyOf(const QKeyEvent& event);
// The key of a code as menus show keys ("Right", "Num+2"); empty for a
// code no key gives.
QString VirtualKeyLabel(quint32 code);
