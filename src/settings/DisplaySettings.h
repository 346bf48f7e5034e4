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

inline const char* const kDisplaySection = "displaysetting";

void LoadDisplaySettings(DisplaySettings& record);
void StoreDisplaySettings(const DisplaySettings& record);
void StoreViewModes(bool fit_w, bool fit_h, bool fit_s, bool bSmoothShift, int mw, bool sinImg);
void StoreLastPosition(const QString& path, int offset);
