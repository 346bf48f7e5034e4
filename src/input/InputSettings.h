#pragma once

// The view's working copies of the display settings that scrolling, the
// wheel and the auto slider read.
struct InputSettings {
    double step = 100; // pixels; below 1 a share of the window height until the first paint
    int overlap = 0;   // pixels a page step keeps in view
    int timerMs = 500; // auto-slider interval
    bool smoothScroll = false;
    int wheelMode = 0; // 0 step, 1 screen, 2 screen within the image, 4 image
};
