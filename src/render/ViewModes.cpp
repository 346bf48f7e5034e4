/*
 * Holds the view's modes as plain values and turns them into the LoadParams that loading and
 * scaling read. A fit command flips its own flag, clears the other two and ends whole width. Whole
 * width borrows the scale, so the user's percentage waits in savedScale_ until a command gives it
 * back.
 */
#include "render/ViewModes.h"

void ViewModes::Load(bool fitWidth, bool fitHeight, bool fitScreen, bool singleImage,
                     int scalePercent, int resizeMethod, int tearThreshold) {
    fitWidth_ = fitWidth;
    fitHeight_ = fitHeight;
    fitScreen_ = fitScreen;
    singleImage_ = singleImage;
    scalePercent_ = savedScale_ = scalePercent;
    resizeMethod_ = resizeMethod;
    tearThreshold_ = tearThreshold;
    wholeWidth_ = false;
}

// Restores only while whole width is on: otherwise savedScale_ may be older than a scale set since
// by SetDisplayValues.
void ViewModes::LeaveWholeWidth() {
    if (wholeWidth_) scalePercent_ = savedScale_;
    wholeWidth_ = false;
}

void ViewModes::ToggleFitWidth() {
    fitWidth_ = !fitWidth_;
    fitHeight_ = fitScreen_ = false;
    LeaveWholeWidth();
}

void ViewModes::ToggleFitHeight() {
    fitHeight_ = !fitHeight_;
    fitWidth_ = fitScreen_ = false;
    LeaveWholeWidth();
}

void ViewModes::ToggleFitScreen() {
    fitScreen_ = !fitScreen_;
    fitWidth_ = fitHeight_ = false;
    LeaveWholeWidth();
}

void ViewModes::ShowActualSize() {
    fitWidth_ = fitHeight_ = fitScreen_ = false;
    LeaveWholeWidth();
}

void ViewModes::ToggleWholeWidth() {
    if (!wholeWidth_) {
        savedScale_ = scalePercent_;
        scalePercent_ = 100;
        wholeWidth_ = true;
    } else {
        LeaveWholeWidth();
    }
    // Fit-to-width stays as it is: whole width only changes its scale.
    fitHeight_ = fitScreen_ = false;
}

LoadParams ViewModes::ParamsFor(QSize client) const {
    LoadParams p;
    // Filled by position, so this order must match the order of FitParams' members.
    p.fit = {fitWidth_,     fitHeight_,    fitScreen_,     singleImage_,
             scalePercent_, resizeMethod_, client.width(), client.height()};
    p.tearIfWider = tearIfWider_;
    p.tearAlways = tearAlways_;
    p.tearThreshold = tearThreshold_;
    return p;
}
