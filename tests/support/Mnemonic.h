#pragma once

#include <QChar>
#include <QString>

// The letter after a single & of a menu or label text, lower case; none
// for a text without one (an && is an & shown).
inline QChar Mnemonic(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&') return text[i + 1].toLower();
        ++i;
    }
    return {};
}
