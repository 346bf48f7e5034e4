/*
 * Declares the widget that stands between Qt and the viewer core: it owns the core and serves as
 * its host.
 */
#pragma once

#include "app/ViewHost.h"
#include "app/Viewer.h"

#include <QWidget>

class CMainFrame;
class DialogService;

// The view widget: paints the strip and hosts the viewer core.
class CfolvaneView : public QWidget, public ViewHost {
    Q_OBJECT
public:
    explicit CfolvaneView(QWidget* parent = nullptr);

    Viewer& Core() { return viewer_; }
    void SetFrame(CMainFrame* frame) { frame_ = frame; }
    void SetDialogs(DialogService* dialogs) { dialogs_ = dialogs; }
    DialogService& Dialogs() const { return *dialogs_; }

    void Repaint() override;
    QSize ClientSize() const override { return size(); }
    void ShowMessage(const QString& text) override;
    void SetStatusText(StatusPane pane, const QString& text) override;
    QString BrowseFolder(const QString& start) override;
    QString ChooseImageFile(const QString& startFolder, const QString& filters) override;
    void StopSliderTimer() override;
    void ToggleFullScreen() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Constructed with this object as its host before the members below are initialized, so the
    // core's constructor must not call back into functions that use them.
    Viewer viewer_;
    CMainFrame* frame_ = nullptr;
    // Not owned; used without a null check.
    DialogService* dialogs_;
    // Qt timer id, 0 when none is running.
    int sliderTimer_ = 0;
};
