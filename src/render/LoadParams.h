#pragma once

#include "book/Page.h"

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

// One page's way from its file to the screen, as a decode runs it: the page
// and every step it passes, each done by one stage on the decode thread
// (read at the size the fit needs, tear, fit in device pixels with its
// resampling). A step added later is a field here and a stage of its own.
struct PageRequest {
    Page page;
    LoadParams steps;
};
