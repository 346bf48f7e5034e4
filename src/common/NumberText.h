#pragma once

#include <QString>

// Numbers as the settings files hold them, read the way C's library reads
// them in the "C" locale, whatever the desktop's language.

// Moves at past C white space and one sign; true when the sign was "-".
bool SkipSpaceAndSign(const QString& text, qsizetype& at);
// "%g" with six significant digits and "." whatever the user's locale.
QString FormatSettingNumber(double value);
// A decimal real from the start of the text, as strtod reads it in the C
// locale but without hexadecimal, infinity or NaN forms; 0 when none.
double ParseSettingNumber(const QString& text);
// Truncated toward zero and held to the int range (NaN gives 0).
int TruncateToInt(double value);
// The number truncated toward zero, held to the int range.
int SettingInteger(const QString& text);
// On only when the truncated number is exactly 1.
bool SettingFlag(const QString& text);
// A 32-bit code read as C's atoi would (white space, sign, digits, held at
// the int limits), kept as the unsigned code with the same bits.
quint32 ParseKeyCode(const QString& text);
