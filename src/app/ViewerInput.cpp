// The viewer's wheel, mouse and auto slider, and the modes that steer them.
#include "app/Viewer.h"

#include "app/Dialogs.h"
#include "app/ViewHost.h"
#include "common/NumberText.h"
#include "input/WheelRules.h"

#include <cmath>

void Viewer::Wheel(int delta, bool leftButtonOnly, bool rightButtonOnly) {
    WheelInput in;
    in.delta = delta;
    in.leftButtonOnly = leftButtonOnly;
    in.rightButtonOnly = rightButtonOnly;
    in.wheelMode = input_.wheelMode;
    in.singleImage = modes_.SingleImage();
    in.fitScreen = modes_.FitScreen();
    in.tearing = modes_.TearIfWider() || modes_.TearAlways();
    in.currentHeight = slots_.Current().Height();
    in.step = input_.step;
    const WheelOutcome out = WheelRule(in);
    switch (out.kind) {
    case WheelOutcome::Kind::Nothing: return;
    case WheelOutcome::Kind::Action: DispatchKey(KeyFor(out.action)); return;
    case WheelOutcome::Kind::ScrollBy: ScrollBy(out.amount); return;
    case WheelOutcome::Kind::SmoothScroll: SmoothScroll(out.amount); return;
    case WheelOutcome::Kind::PageWithinImage: break;
    }
    PagingInput paging;
    paging.delta = delta;
    paging.clientHeight = client_.height();
    paging.currentHeight = slots_.Current().Height();
    paging.offset = scroll_.Offset();
    // Only tear-if-wider counts here, as the reading of torn pairs.
    paging.torn = modes_.TearIfWider() && slots_.Current().TearFactor == 2;
    const PagingOutcome page = PageWithinImage(paging, onLowerHalf_);
    switch (page.kind) {
    case PagingOutcome::Kind::Action: DispatchKey(KeyFor(page.action)); break;
    case PagingOutcome::Kind::SetOffset:
        scroll_.SetOffset(page.value);
        host_.Repaint();
        break;
    case PagingOutcome::Kind::PreviousBottom:
        DispatchKey(KeyFor(KeyAction::PreviousImage));
        scroll_.RequestBottomAlign();
        host_.Repaint();
        onLowerHalf_ = true;
        break;
    }
}

void Viewer::LeftPress(int x, int y) {
    dragging_ = true;
    lastX_ = x;
    lastY_ = y;
    if (clickToTop_) SmoothScroll(Truncate16(-(long long)y)); // the pressed row to the top
    if (autoSliderOn_) {
        StopSlider();
        autoSliderMode_ = 0; // any left click stops the auto slider
    }
}

void Viewer::PointerMove(int x, int y) {
    if (!dragging_) return;
    scroll_.Pan(x - lastX_);
    const int dy = y - lastY_;
    lastX_ = x;
    lastY_ = y;
    if (dy != 0)
        SmoothScroll(Truncate16(dy)); // the strip follows the pointer
    else
        host_.Repaint();
}

void Viewer::LeftRelease() {
    dragging_ = false;
}

void Viewer::RightDoubleClick(int x, int y) {
    const ImageSlot& current = slots_.Current();
    if (current.IsEmpty()) return;
    const int width = host_.ClientSize().width();
    const double left = double(scroll_.PanX()) + width / 2 - current.Width() / 2;
    const double px = (x - left) / current.Width() * current.DecodedWidth;
    const double py = (y - double(scroll_.Offset())) / current.Height() * current.DecodedHeight;
    Message(QString::asprintf("x:%d,y: %d", TruncateToInt(px), TruncateToInt(py)));
}

void Viewer::StopSlider() {
    host_.StopSliderTimer();
    autoSliderOn_ = false;
}

void Viewer::StartSlider(int mode) {
    autoSliderMode_ = mode;
    autoSliderOn_ = !autoSliderOn_;
    int interval = input_.timerMs;
    if (mode == 2 && autoSliderOn_ && input_.timerMs > 0) {
        // Scrolling by the step at every tick moves one window height in
        // the timer's time.
        const double ticksPerScreen = client_.height() / input_.step;
        interval = TruncateToInt(std::fabs(input_.timerMs / ticksPerScreen));
    }
    if (autoSliderOn_ && input_.timerMs > 0) {
        // As the system timers the settings were made for, nothing ticks
        // faster than every 10 ms (a step of 0 would ask for no wait at all).
        host_.StartSliderTimer(qMax(interval, 10));
        return;
    }
    StopSlider();
    autoSliderMode_ = 0;
}

void Viewer::SliderTick() {
    if (autoSliderMode_ == 1)
        DispatchKey(KeyFor(modes_.FitScreen() ? KeyAction::NextImage : KeyAction::PageDown));
    else if (autoSliderMode_ == 2)
        DispatchKey(KeyFor(KeyAction::ScrollDown));
}

void Viewer::SetWheelMode(int mode) {
    input_.wheelMode = mode;
    StoreModes();
    if (mode == 2) scroll_.SetOffset(0);
    host_.Repaint();
}

void Viewer::ToggleSmoothScroll() {
    input_.smoothScroll = !input_.smoothScroll;
    StoreModes();
}
