#pragma once

// A scroll offset asking the next paint to align the current image's bottom
// with the window's bottom.
inline constexpr int kBottomAlign = -1000000;

// The position of the strip in the window: the y of the current image's top
// edge (or the bottom-align request), and the sideways and vertical pan of
// every image that dragging adds.
class ScrollModel {
public:
    int Offset() const { return offset_; }
    void SetOffset(int offset) { offset_ = offset; }
    bool BottomAlignRequested() const { return offset_ == kBottomAlign; }
    void RequestBottomAlign() { offset_ = kBottomAlign; }
    // Called by the paint: the request becomes the offset that puts the
    // current image's bottom on the window's bottom.
    void ResolveBottomAlign(int clientHeight, int currentHeight) {
        if (BottomAlignRequested()) offset_ = clientHeight - currentHeight;
    }

    int PanX() const { return panX_; }
    int PanY() const { return panY_; }

private:
    int offset_ = 0;
    int panX_ = 0, panY_ = 0;
};
