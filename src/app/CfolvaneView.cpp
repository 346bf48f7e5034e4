/*
 * Passes the viewer core's requests on to the frame, the dialog service or Qt, and Qt's paint and
 * resize events back to the core. Requests for the frame do nothing until SetFrame has been
 * called.
 */
#include "app/CfolvaneView.h"

#include "app/CMainFrame.h"
#include "app/DialogService.h"

#include <QPainter>

CfolvaneView::CfolvaneView(QWidget* parent)
    : QWidget(parent), viewer_(*this), dialogs_(&DialogService::Default()) {
    // Every paint covers the whole client area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
}

void CfolvaneView::Repaint() {
    // Paints before returning, unlike update(), which would queue the event.
    repaint();
}

void CfolvaneView::ShowMessage(const QString& text) {
    dialogs_->Message(window(), text);
}

void CfolvaneView::SetStatusText(StatusPane pane, const QString& text) {
    if (frame_) frame_->SetStatusText(pane, text);
}

QString CfolvaneView::BrowseFolder(const QString& start) {
    return dialogs_->BrowseFolder(window(), start);
}

QString CfolvaneView::ChooseImageFile(const QString& startFolder, const QString& filters) {
    return dialogs_->OpenImageFile(window(), startFolder, filters);
}

void CfolvaneView::StopSliderTimer() {
    if (sliderTimer_ != 0) killTimer(sliderTimer_);
    sliderTimer_ = 0;
}

void CfolvaneView::ToggleFullScreen() {
    if (frame_) frame_->ToggleFullScreen();
}

void CfolvaneView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    viewer_.Paint(painter, size());
}

void CfolvaneView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    viewer_.Resized();
}

