#include "ui/CfolvaneView.h"

#include <QPainter>

CfolvaneView::CfolvaneView(QWidget* parent)
    : QWidget(parent), dialogs_(this), viewer_(*this, dialogs_) {
    // Every paint covers the whole client area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
}

void CfolvaneView::Repaint() {
    repaint();
}

void CfolvaneView::SetStatusText(StatusPane pane, const QString& text) {
    Q_EMIT StatusTextChanged(pane, text);
}

void CfolvaneView::StartSliderTimer(int intervalMs) {
    StopSliderTimer();
    sliderTimer_ = startTimer(intervalMs);
}

void CfolvaneView::StopSliderTimer() {
    if (sliderTimer_ != 0) killTimer(sliderTimer_);
    sliderTimer_ = 0;
}

void CfolvaneView::ToggleFullScreen() {
    Q_EMIT FullScreenRequested();
}

void CfolvaneView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    viewer_.Paint(painter, size());
}

void CfolvaneView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    viewer_.Resized();
}
