/*
 * Decides what a wheel turn does without doing it: the functions return an outcome and change just
 * the state passed by reference. WheelRule gathers deltas and picks the rule; its PageWithinImage
 * outcome carries the delta that the function of that name takes to move window by window.
 */
#include "input/WheelRules.h"

#include <cmath>
#include <cstdlib>

WheelOutcome WheelRule(const WheelInput& in, double& pending) {
    using Kind = WheelOutcome::Kind;
    if (in.delta == 0) return {};
    if ((pending > 0 && in.delta < 0) || (pending < 0 && in.delta > 0)) pending = 0;
    pending += in.delta;
    const bool stepping =
        !in.singleImage && !in.leftButtonOnly && !in.rightButtonOnly && in.wheelMode == 0;
    // A step of 0 would be a divisor below; dropping pending keeps old turns from bursting out
    // later.
    if (stepping) {
        if (in.step == 0) {
            pending = 0;
            return {};
        }
        // The share of the step, in whole pixels; the rest waits.
        const double pixels = std::trunc(pending * in.step / 120);
        if (pixels == 0) return {};
        // Takes off the delta these pixels stand for: with step 100, a pending 2 gives 1 pixel
        // (1.67 truncated), uses 1.2 and leaves 0.8.
        pending -= pixels * 120 / in.step;
        return {Kind::SmoothScroll, KeyAction::NextImage, Truncate16((long long)pixels)};
    }
    // Truncation is toward zero in both directions: 150 acts as 120 and leaves 30, -150 as -120
    // and leaves -30.
    const int d = int(std::trunc(pending / 120)) * 120; // whole notches
    if (d == 0) return {};
    pending -= d;
    auto action = [](KeyAction a) { return WheelOutcome{Kind::Action, a, 0}; };
    const KeyAction image = d > 0 ? KeyAction::PreviousImage : KeyAction::NextImage;
    if (in.singleImage || in.leftButtonOnly) {
        return action(image);
    }
    if (in.rightButtonOnly) {
        return action(d > 0 ? KeyAction::PageUp : KeyAction::PageDown);
    }
    if (in.wheelMode == 1) {
        if (!in.fitScreen) return action(d > 0 ? KeyAction::PageUp : KeyAction::PageDown);
        if (in.tearing) {
            const int half = in.currentHeight / 2, up = in.currentHeight - half;
            return {Kind::ScrollBy, KeyAction::NextImage, Truncate16(d > 0 ? half : -up)};
        }
        return action(image);
    }
    if (in.wheelMode == 4) return action(d >= 0 ? KeyAction::PreviousImage : KeyAction::NextImage);
    // Reached by mode 2 and any other mode value not handled above.
    return {Kind::PageWithinImage, KeyAction::NextImage, d};
}

PagingOutcome PageWithinImage(const PagingInput& in, bool& onLowerHalf) {
    using Kind = PagingOutcome::Kind;
    const long long H = in.clientHeight, hc = in.currentHeight, off = in.offset;
    if (in.delta < 0) {
        // The bottom edge of what is being read: the middle of a torn image while on its upper
        // half, else the image's end.
        const long long he = in.torn && !onLowerHalf ? hc / 2 : hc;
        if (he < H) return {Kind::Action, KeyAction::NextImage, 0};
        // Pages on while more than a window would remain, otherwise aligns the end. Window 800,
        // image 3000: offset -800 pages down, -1600 is set to -2200, and the next notch leaves the
        // image.
        if (std::llabs(off) + 2 * H < he) return {Kind::Action, KeyAction::PageDown, 0};
        if (off != H - he) return {Kind::SetOffset, KeyAction::NextImage, int(H - he)};
        if (in.torn && !onLowerHalf) {
            onLowerHalf = true;
            return {Kind::Action, KeyAction::PageDown, 0};
        }
        onLowerHalf = false;
        return {Kind::Action, KeyAction::NextImage, 0};
    }
    if (off == 0 || hc < H) return {Kind::PreviousBottom, KeyAction::PreviousImage, 0};
    if (in.torn && onLowerHalf && off - H < hc) {
        onLowerHalf = false;
        return {Kind::SetOffset, KeyAction::NextImage, int(-(hc / 2))};
    }
    // Less than a window lies above, so the top is shown exactly instead of being passed.
    if (off + H > 0) return {Kind::SetOffset, KeyAction::NextImage, 0};
    return {Kind::Action, KeyAction::PageUp, 0};
}
