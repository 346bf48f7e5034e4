#pragma once

#include <cstdint>

// A scroll offset asking the next paint to align the current image's bottom
// with the window's bottom.
inline constexpr int kBottomAlign = -1000000;

// What one scroll sees of the strip, taken when it starts: the slots keep
// their images until the next paint.
struct StripView {
    int index = 0;                                             // the current index
    int count = 0;                                             // entries in the list
    int previousHeight = 0, currentHeight = 0, nextHeight = 0; // 0 for an empty slot
    bool nextEmpty = true;
    int clientHeight = 0;
    bool loop = false; // the image steps wrap around within the folder
};

// What a scroll asks of the viewer besides the new offset.
struct ScrollResult {
    enum class Action {
        None,          // moved (maybe across images)
        NextFolder,    // a stop was reached before: run the NextFolder action
        PreviousImage, // the same for PreviousImage
        LoopToLast,    // loop mode wrapped: the last image, bottom-aligned, slots anew
        LoopToFirst,   // loop mode wrapped: the first image at its top, slots anew
    };
    Action action = Action::None;
    int index = 0;          // the current index after the scroll
    int crossedForward = 0; // images the index moved forward (at most two)
    int crossedBack = 0;    // images it moved back (at most two)
};

// The position of the strip in the window: the y of the current image's top
// edge (or the bottom-align request), the stops at the two ends of the
// folder, and the pan that dragging adds to every image.
class ScrollModel {
public:
    int Offset() const { return offset_; }
    void SetOffset(int offset) { offset_ = offset; }
    bool BottomAlignRequested() const { return offset_ == kBottomAlign; }
    void RequestBottomAlign() { offset_ = kBottomAlign; }
    // Called by the paint: the request becomes the offset that puts the
    // current image's bottom on the window's bottom.
    void ResolveBottomAlign(int clientHeight, int currentHeight) {
        if (BottomAlignRequested()) offset_ = Clamp(std::int64_t(clientHeight) - currentHeight);
    }

    // A scroll up was refused at the top of the first image; a scroll down
    // stopped at the bottom of the last one.
    bool TopReached() const { return topReached_; }
    bool EndReached() const { return endReached_; }
    // The page or folder changed: a stop raised on the old one is void.
    void ClearStops() { topReached_ = endReached_ = false; }

    // Moves the strip by d pixels (positive: earlier content comes into
    // view), with the stops at both ends of the folder and the crossings
    // from one image into the next. The index in the result is the caller's
    // to apply.
    ScrollResult ScrollBy(int d, const StripView& strip);

    int PanX() const { return panX_; }
    int PanY() const { return panY_; }
    // Dragging: the images follow the pointer sideways.
    void Pan(int dx) {
        panX_ = Clamp(std::int64_t(panX_) + dx);
        panY_ = 0;
    }

    static int Clamp(std::int64_t v);

private:
    int offset_ = 0;
    bool topReached_ = false;
    bool endReached_ = false;
    int panX_ = 0, panY_ = 0;
};
