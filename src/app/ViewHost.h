#pragma once

#include <QSize>
#include <QString>

// Status-bar panes the paint writes, by command number.
enum class StatusPane { Path = 0, Page = 101, Sizes = 104 };

// The window services the viewer core needs. The view widget implements it;
// tests use a fake that paints into an image and answers dialogs from a script.
class ViewHost {
public:
    virtual ~ViewHost() = default;

    // Invalidate the whole client area without erasing and paint at once.
    virtual void Repaint() = 0;
    virtual QSize ClientSize() const = 0;
    // A modal message box with an OK button.
    virtual void ShowMessage(const QString& text) = 0;
    virtual void SetStatusText(StatusPane pane, const QString& text) = 0;
    // The modal folder chooser titled "Please select a path", starting at
    // start; empty on Cancel.
    virtual QString BrowseFolder(const QString& start) = 0;
    // The file-open dialog starting in startFolder with Qt-style filters;
    // empty on Cancel.
    virtual QString ChooseImageFile(const QString& startFolder, const QString& filters) = 0;
    // Stops timer 1, which drives the auto slider.
    virtual void StopSliderTimer() = 0;
    // Enters or leaves full screen.
    virtual void ToggleFullScreen() = 0;
};
