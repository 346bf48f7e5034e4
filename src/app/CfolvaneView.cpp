#include "app/CfolvaneView.h"

#include <QMessageBox>
#include <QPainter>

CfolvaneView::CfolvaneView(QWidget* parent) : QWidget(parent), viewer_(*this) {
    // Every paint covers the whole client area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
}

void CfolvaneView::Repaint() {
    repaint();
}

void CfolvaneView::ShowMessage(const QString& text) {
    QMessageBox::information(this, QString(), text, QMessageBox::Ok);
}

void CfolvaneView::SetStatusText(StatusPane pane, const QString& text) {
    Q_EMIT StatusTextChanged(pane, text);
}

void CfolvaneView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    viewer_.Paint(painter, size());
}

void CfolvaneView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    viewer_.Resized();
}
