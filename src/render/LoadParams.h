#pragma once

#include <QSize>

// What the fit modes read; a copy travels with the prefetch worker.
struct FitParams {
    bool fitWidth = false, fitHeight = false, fitScreen = false, singleImage = false;
    int scalePercent = 100;
    int resizeMethod = 1; // OpenCV interpolation flag
    int clientWidth = 0, clientHeight = 0;
    bool operator==(const FitParams&) const = default;
};

// What loading a slot reads: the fit, and the tear decision.
struct LoadParams {
    FitParams fit;
    bool tearIfWider = false;
    bool tearAlways = false;
    int tearThreshold = 1300;
};
