#include "input/WheelRules.h"

#include <cmath>
#include <cstdlib>

WheelOutcome WheelRule(const WheelInput& in) {
    using Kind = WheelOutcome::Kind;
    const int d = in.delta;
    auto action = [](KeyAction a) { return WheelOutcome{Kind::Action, a, 0}; };
    const KeyAction image = d > 0 ? KeyAction::PreviousImage : KeyAction::NextImage;
    if (in.singleImage || in.leftButtonOnly) {
        if (d == 0) return {};
        return action(image);
    }
    if (in.rightButtonOnly) {
        if (d == 0) return {};
        return action(d > 0 ? KeyAction::PageUp : KeyAction::PageDown);
    }
    if (in.wheelMode == 1) {
        if (d == 0) return {};
        if (!in.fitScreen) return action(d > 0 ? KeyAction::PageUp : KeyAction::PageDown);
        if (in.tearing) {
            const int half = in.currentHeight / 2, up = in.currentHeight - half;
            return {Kind::ScrollBy, KeyAction::NextImage, Truncate16(d > 0 ? half : -up)};
        }
        return action(image);
    }
    if (in.wheelMode == 4) return action(d >= 0 ? KeyAction::PreviousImage : KeyAction::NextImage);
    if (in.wheelMode == 2) return {Kind::PageWithinImage, KeyAction::NextImage, 0};
    // Step mode: whole notches times the step; less than a notch moves nothing.
    const double amount = std::trunc(double(d / 120) * in.step);
    return {Kind::SmoothScroll, KeyAction::NextImage, Truncate16((long long)amount)};
}

PagingOutcome PageWithinImage(const PagingInput& in, bool& onLowerHalf) {
    using Kind = PagingOutcome::Kind;
    const long long H = in.clientHeight, hc = in.currentHeight, off = in.offset;
    if (in.delta < 0) {
        const long long he = in.torn && !onLowerHalf ? hc / 2 : hc;
        if (he < H) return {Kind::Action, KeyAction::NextImage, 0};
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
    if (off + H > 0) return {Kind::SetOffset, KeyAction::NextImage, 0};
    return {Kind::Action, KeyAction::PageUp, 0};
}
