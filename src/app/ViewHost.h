#pragma once

#include "input/DevicePixels.h"

#include <QSize>
#include <QString>

// Status-bar panes the paint writes, by command number.
enum class StatusPane { Path = 0, Page = 101, Sizes = 104 };

// The window services the viewer core needs. The view widget implements it;
// tests use a fake that records what was asked.
class ViewHost {
public:
    virtual ~ViewHost() = default;

    // Invalidate the whole client area without erasing and paint at once.
    virtual void Repaint() = 0;
    // A page decoded on a worker has arrived: paint when the loop is free.
    virtual void PaintSoon() = 0;
    // In device pixels, as the core paints.
    virtual QSize ClientSize() const = 0;
    virtual void SetStatusText(StatusPane pane, const QString& text) = 0;
    // Timer 1, which drives the auto slider.
    virtual void StartSliderTimer(int intervalMs) = 0;
    virtual void StopSliderTimer() = 0;
    // Enters or leaves full screen.
    virtual void ToggleFullScreen() = 0;
    // A long search for images is in folder: the window shows (if it was not
    // yet) and says so, and paints while the search goes on.
    virtual void ShowSearchProgress(const QString& folder) = 0;
    // The folder whose pages are shown now: the window's title names it.
    virtual void SetShownFolder(const QString& folder) = 0;
    // The reader chose path in a dialog and it was opened: the recent-file
    // list keeps it, as it keeps the paths dropped or given at start.
    virtual void RecordOpening(const QString& path) = 0;
    // The tooltip of quick button 0..5 shows this target folder.
    virtual void SetQuickTargetText(int button, const QString& folder) = 0;
};
