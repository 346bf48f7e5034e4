#pragma once

#include "app/ViewHost.h"
#include "app/Viewer.h"
#include "ui/QtDialogs.h"

#include <QWidget>

// The view widget: paints the strip and hosts the viewer core. What the
// frame must show or do, it reports by signals.
class CfolvaneView : public QWidget, public ViewHost {
    Q_OBJECT
public:
    explicit CfolvaneView(QWidget* parent = nullptr);

    Viewer& Core() { return viewer_; }
    const Viewer& Core() const { return viewer_; }

    void Repaint() override;
    QSize ClientSize() const override { return size(); }
    void SetStatusText(StatusPane pane, const QString& text) override;
    void StartSliderTimer(int intervalMs) override;
    void StopSliderTimer() override;
    void ToggleFullScreen() override;

Q_SIGNALS:
    void StatusTextChanged(StatusPane pane, const QString& text);
    void FullScreenRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QtDialogs dialogs_;
    Viewer viewer_;
    int sliderTimer_ = 0;
};
