#pragma once

#include "input/KeyAction.h"

#include <QPoint>

#include <optional>
#include <utility>

class ViewHost;
struct InputSettings;

// The pointer's state (a left-button drag, the half of a torn pair the wheel
// pages in, right click to top) and the auto slider's (its mode, whether it
// runs, and timer 1 that drives it).
class PointerInput {
public:
    PointerInput(ViewHost& host, const InputSettings& input) : host_(host), input_(input) {}

    // A left press starts a drag; a move while it lasts gives the distance
    // from the last position.
    void Press(QPoint at);
    std::optional<QPoint> DragTo(QPoint at);
    void Release() { dragging_ = false; }
    // Which half of a torn pair the wheel's paging is on.
    bool& OnLowerHalf() { return onLowerHalf_; }
    // The wheel's delta not acted on yet (a touchpad's share of a notch).
    double& WheelPending() { return wheelPending_; }

    bool ClickToTop() const { return clickToTop_; }
    void ToggleClickToTop() { clickToTop_ = !clickToTop_; }

    // 0 off, 1 by screen, 2 by step.
    int SliderMode() const { return sliderMode_; }
    bool SliderOn() const { return sliderOn_; }
    // The slider's command: starts it in mode, or stops it when it runs.
    void StartSlider(int mode, int clientHeight);
    // Stops the timer; the mode stays, as the dialogs and Open leave it.
    void StopSlider();
    // Stops the slider and clears its mode, as a left click does.
    void EndSlider();
    // The action of one tick.
    std::optional<KeyAction> SliderAction(bool fitScreen) const;
    // A smooth scroll runs as the step slider does while it lasts.
    int ExchangeSliderMode(int mode) { return std::exchange(sliderMode_, mode); }

private:
    ViewHost& host_;
    const InputSettings& input_;
    bool dragging_ = false;
    QPoint last_;
    bool onLowerHalf_ = false;
    double wheelPending_ = 0;
    bool clickToTop_ = false;
    int sliderMode_ = 0;
    bool sliderOn_ = false;
};
