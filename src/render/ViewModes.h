#pragma once

#include "render/LoadParams.h"

// The fit, single-image and tear modes of the view, with the rules of the
// commands that change them. Fit-to-width, fit-to-height and fit-to-screen
// are kept exclusive by the commands; a stored record may set several.
class ViewModes {
public:
    // The stored modes, scale and method; whole width and tearing start off.
    void Load(bool fitWidth, bool fitHeight, bool fitScreen, bool singleImage, int scalePercent,
              int resizeMethod, int tearThreshold);

    bool FitWidth() const { return fitWidth_; }
    bool FitHeight() const { return fitHeight_; }
    bool FitScreen() const { return fitScreen_; }
    bool WholeWidth() const { return wholeWidth_; }
    // No fit mode at all: images at their own size.
    bool ActualSize() const { return !fitWidth_ && !fitHeight_ && !fitScreen_ && !wholeWidth_; }
    bool SingleImage() const { return singleImage_; }
    bool TearIfWider() const { return tearIfWider_; }
    bool TearAlways() const { return tearAlways_; }
    int ScalePercent() const { return scalePercent_; }

    void ToggleFitWidth();
    void ToggleFitHeight();
    void ToggleFitScreen();
    void ShowActualSize();
    // On: the scale becomes 100 and the user's value waits; off: it returns.
    void ToggleWholeWidth();
    void ToggleSingleImage() { singleImage_ = !singleImage_; }
    void ToggleTearIfWider() { tearIfWider_ = !tearIfWider_; }
    void ToggleTearAlways() { tearAlways_ = !tearAlways_; }

    // The Display Setting dialog's values: scale, resampling, tear threshold.
    void SetDisplayValues(int scalePercent, int resizeMethod, int tearThreshold) {
        scalePercent_ = scalePercent;
        resizeMethod_ = resizeMethod;
        tearThreshold_ = tearThreshold;
    }

    // What loading and scaling read for a window of that client size.
    LoadParams ParamsFor(QSize client) const;

private:
    void LeaveWholeWidth();

    bool fitWidth_ = false, fitHeight_ = false, fitScreen_ = false, singleImage_ = false;
    bool wholeWidth_ = false;
    bool tearIfWider_ = false, tearAlways_ = false;
    int scalePercent_ = 100, savedScale_ = 100;
    int resizeMethod_ = 1;
    int tearThreshold_ = 1300;
};
