#pragma once

#include "input/KeyAction.h"

// What one wheel message does, by the first rule that matches.
struct WheelInput {
    int delta = 0;               // 120 a notch; positive: away from the user
    bool leftButtonOnly = false; // the only button or key held
    bool rightButtonOnly = false;
    int wheelMode = 0; // 0 step, 1 screen, 2 screen within the image, 4 image
    bool singleImage = false;
    bool fitScreen = false;
    bool tearing = false; // either tear mode on
    int currentHeight = 0;
    double step = 0; // pixels
};

struct WheelOutcome {
    enum class Kind { Action, ScrollBy, SmoothScroll, PageWithinImage, Nothing };
    Kind kind = Kind::Nothing;
    KeyAction action = KeyAction::NextImage; // for Action
    // For ScrollBy and SmoothScroll, pixels (16 bits); for PageWithinImage,
    // the whole notches' delta.
    int amount = 0;
};
// A mouse wheel sends whole notches; a touchpad much smaller deltas, which
// add up in pending (the part of a notch, or of a step's pixel, not acted on
// yet; a turn the other way starts afresh). Scrolling by the step moves by
// the share of the step the delta makes; everything else acts once per
// whole notch. A delta of 0 (a sideways wheel) does nothing.
WheelOutcome WheelRule(const WheelInput& in, double& pending);

// Wheel mode 2: a window at a time within the current image, the upper half
// of a torn image first.
struct PagingInput {
    int delta = 0;
    int clientHeight = 0;
    int currentHeight = 0;
    int offset = 0;
    bool torn = false; // tear-if-wider on and the current image torn
};
struct PagingOutcome {
    enum class Kind {
        Action,         // run action
        SetOffset,      // offset = value; repaint
        PreviousBottom, // run PreviousImage, then bottom-align, repaint, onLowerHalf on
    };
    Kind kind = Kind::Action;
    KeyAction action = KeyAction::NextImage;
    int value = 0;
};
// onLowerHalf: the lower half of a torn image is being read; updated here.
PagingOutcome PageWithinImage(const PagingInput& in, bool& onLowerHalf);

// 16-bit signed truncation, as the scroll amounts travel.
inline int Truncate16(long long v) {
    return int(static_cast<short>(static_cast<unsigned short>(v & 0xFFFF)));
}
