#pragma once

#include "input/DevicePixels.h"
#include "input/ScrollModel.h"

#include <QString>

#include <optional>

// Where the strip stands in the window, in device pixels, and how window
// units become them: the scroll position (offset, stops, pan), the device
// ratio, a place kept over a refit as a share of its page, and an offset
// from a file waiting to be brought into its page's range.
class StripModel {
public:
    const ScrollModel& Scroll() const { return scroll_; }
    int Offset() const { return scroll_.Offset(); }

    // Device pixels per window unit (2 on a 2x screen).
    double Ratio() const { return ratio_; }
    // Window units in device pixels, truncated as the steps always were.
    int ToDevice(double units) const;
    // The offset in window units, as the resume position and the bookmarks
    // keep it, so that it means the same place on every screen.
    int LogicalOffset() const;

    void SetOffset(int offset);
    // An offset from a file (the resume position, a bookmark), in window
    // units: brought into the page's range when the page first shows.
    void SetStoredOffset(int units);
    void RequestBottomAlign() { scroll_.RequestBottomAlign(); }
    void Pan(int dx) { scroll_.Pan(dx); }
    void ClearStops() { scroll_.ClearStops(); }
    ScrollResult ScrollBy(int d, const StripView& strip);

    // The screen's scale changed. The pan and an offset waiting for its
    // page follow the new pixels; with a page shown (pageHeight > 0) its top
    // line is kept instead, by the refit the caller then makes. False when
    // nothing changed.
    bool SetRatio(double ratio, bool pageShown);

    // A refit of the page at path, pageHeight high: the line at the top of
    // the window is kept as a share of the page; several refits before a
    // frame keep the share of the first.
    void KeepPlace(const QString& path, int pageHeight);
    // A frame of the page at path, now pageHeight high, in a window
    // clientHeight high: the kept share, the bottom alignment and the
    // stored offset become the offset.
    void Place(const QString& path, int pageHeight, int clientHeight);

private:
    ScrollModel scroll_;
    double ratio_ = 1;
    struct KeptPlace {
        QString path;
        int offset = 0;
        double share = 0;
    };
    std::optional<KeptPlace> kept_;
    bool storedUnchecked_ = false; // a stored offset waits for its page
};
