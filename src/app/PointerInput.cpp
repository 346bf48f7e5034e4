#include "app/PointerInput.h"

#include "app/ViewHost.h"
#include "common/NumberText.h"
#include "input/InputSettings.h"

#include <QtGlobal>

#include <cmath>

void PointerInput::Press(QPoint at) {
    dragging_ = true;
    last_ = at;
}

std::optional<QPoint> PointerInput::DragTo(QPoint at) {
    if (!dragging_) return std::nullopt;
    return at - std::exchange(last_, at);
}

void PointerInput::StopSlider() {
    host_.StopSliderTimer();
    sliderOn_ = false;
}

void PointerInput::EndSlider() {
    StopSlider();
    sliderMode_ = 0;
}

void PointerInput::StartSlider(int mode, int clientHeight) {
    sliderMode_ = mode;
    sliderOn_ = !sliderOn_;
    int interval = input_.timerMs;
    if (mode == 2 && sliderOn_ && input_.timerMs > 0) {
        // Scrolling by the step at every tick moves one window height in
        // the timer's time.
        const double ticksPerScreen = clientHeight / input_.step;
        interval = TruncateToInt(std::fabs(input_.timerMs / ticksPerScreen));
    }
    if (sliderOn_ && input_.timerMs > 0) {
        // As the system timers the settings were made for, nothing ticks
        // faster than every 10 ms (a step of 0 would ask for no wait at all).
        host_.StartSliderTimer(qMax(interval, 10));
        return;
    }
    EndSlider();
}

std::optional<KeyAction> PointerInput::SliderAction(bool fitScreen) const {
    if (sliderMode_ == 1) return fitScreen ? KeyAction::NextImage : KeyAction::PageDown;
    if (sliderMode_ == 2) return KeyAction::ScrollDown;
    return std::nullopt;
}
