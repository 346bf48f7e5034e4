#pragma once

#include "app/ViewHost.h"
#include "app/Viewer.h"
#include "ui/QtDialogs.h"

#include <QWidget>

// The view widget: paints the strip, turns input events into core calls and
// hosts the viewer core. What the frame must show or do, it reports by
// signals.
class CfolvaneView : public QWidget, public ViewHost {
    Q_OBJECT
public:
    explicit CfolvaneView(QWidget* parent = nullptr);
    ~CfolvaneView() override;

    Viewer& Core() { return viewer_; }
    const Viewer& Core() const { return viewer_; }
    bool SliderTimerRunning() const { return sliderTimer_ != 0; }

    void Repaint() override;
    void PaintSoon() override;
    QSize ClientSize() const override { return DeviceSize(size(), devicePixelRatio()); }
    void SetStatusText(StatusPane pane, const QString& text) override;
    void StartSliderTimer(int intervalMs) override;
    void StopSliderTimer() override;
    void ToggleFullScreen() override;
    void SetQuickTargetText(int button, const QString& folder) override;
    void SetShownFolder(const QString& folder) override;
    void RecordOpening(const QString& path) override;
    void ShowSearchProgress(const QString& folder) override;

Q_SIGNALS:
    void QuickTargetChanged(int button, const QString& folder);
    void ShownFolderChanged(const QString& folder);
    void OpenedByChoice(const QString& path);
    void StatusTextChanged(StatusPane pane, const QString& text);
    void FullScreenRequested();
    // Once, after the first frame is painted.
    void FirstFramePainted();

protected:
    // Keys pressed anywhere in the view's window reach the view first, Tab
    // and arrows included; the menu shortcuts have taken theirs before.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // Where the pointer is, in the device pixels the core works in.
    QPoint DevicePoint(const QMouseEvent& event) const;

    QtDialogs dialogs_;
    Viewer viewer_;
    int sliderTimer_ = 0;
    // Looks for the end of a worker's decode, and paints once there is one.
    bool firstFramePainted_ = false;
};
