#pragma once

#include <QString>

// Section "displaysetting" of config.ini (the keys are named where they are
// loaded and stored). The initial values are those of a missing file.
struct DisplaySettings {
    double scrollStep = 100;
    int tearThreshold = 1300;
    int scalePercent = 100;
    int resizeMethod = 1;
    int timerMs = 500; // the auto slider's interval
    int scrollOverlap = 0;
    QString currentImagePath;
    int scrollOffset = 0;
    bool fitWidth = false, fitHeight = false, fitScreen = false, singleImage = false,
         smoothScroll = false, moreFormats = false;
    int wheelMode = 0;
    // MiB the pages held may take for reading ahead (key ReadAheadMB, kept
    // within 0..16384); -1, the key missing or negative, for the default.
    int readAheadMB = -1;
    // Every book's place is kept (key bookplaces; on when missing).
    bool bookPlaces = true;
};

inline constexpr int kMaxReadAheadMB = 16384;
inline const char* const kDisplaySection = "displaysetting";

void LoadDisplaySettings(DisplaySettings& record);
void StoreDisplaySettings(const DisplaySettings& record);
void StoreViewModes(bool fitWidth, bool fitHeight, bool fitScreen, bool smoothScroll, int wheelMode,
                    bool singleImage, bool moreFormats);
void StoreLastPosition(const QString& path, int offset);
void StoreBookPlaces(bool on);
