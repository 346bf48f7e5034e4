#pragma once

#include "app/ViewHost.h"
#include "app/Viewer.h"

#include <QWidget>

// The view widget: paints the strip and hosts the viewer core.
class CfolvaneView : public QWidget, public ViewHost {
    Q_OBJECT
public:
    explicit CfolvaneView(QWidget* parent = nullptr);

    Viewer& Core() { return viewer_; }

    void Repaint() override;
    QSize ClientSize() const override { return size(); }
    void ShowMessage(const QString& text) override;
    void SetStatusText(StatusPane pane, const QString& text) override;

Q_SIGNALS:
    void StatusTextChanged(StatusPane pane, const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Viewer viewer_;
};
