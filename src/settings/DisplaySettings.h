#pragma once

#include <QString>

// Section "displaysetting" of config.ini; each field is named after its key.
// The initial values are those of a missing file.
struct DisplaySettings {
    double srcollstep = 100;
    int hp_threshold = 1300;
    int scale_value = 100;
    int resize_type = 1;
    int timer = 500;
    int ScrollOverlapPx = 0;
    QString currentimgpath;
    int soffset = 0;
    bool fit_w = false, fit_h = false, fit_s = false, sinImg = false, bSmoothShift = false;
    int mw = 0;
};

inline const char* const kConfigFileName = "config.ini";
inline const char* const kDisplaySection = "displaysetting";

void LoadDisplaySettings(DisplaySettings& record);
void StoreDisplaySettings(const DisplaySettings& record);
void StoreViewModes(bool fit_w, bool fit_h, bool fit_s, bool bSmoothShift, int mw, bool sinImg);
void StoreLastPosition(const QString& path, int offset);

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
