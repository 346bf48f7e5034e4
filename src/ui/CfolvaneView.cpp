#include "ui/CfolvaneView.h"

#include "common/NativeNames.h"
#include "input/VirtualKeys.h"
#include "ui/Prefault.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

CfolvaneView::CfolvaneView(QWidget* parent)
    : QWidget(parent), dialogs_(this), viewer_(*this, dialogs_) {
    // Every paint covers the whole client area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    qApp->installEventFilter(this);
}

CfolvaneView::~CfolvaneView() {
    qApp->removeEventFilter(this);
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

void CfolvaneView::SetShownFolder(const QString& folder) {
    Q_EMIT ShownFolderChanged(folder);
}

void CfolvaneView::RecordOpening(const QString& path) {
    Q_EMIT OpenedByChoice(path);
}

void CfolvaneView::SetQuickTargetText(int button, const QString& folder) {
    Q_EMIT QuickTargetChanged(button, folder);
}

void CfolvaneView::ShowSearchProgress(const QString& folder) {
    Q_EMIT StatusTextChanged(StatusPane::Path,
                             tr("Looking for images in %1").arg(DisplayName(folder)));
    if (!window()->isVisible()) window()->show();
    // Paints and follows the window manager; keys and clicks wait, so nothing
    // can start another open in the middle of this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

namespace {

// Alt combinations and F10 are the window's own (the menu bar's), as system
// keys never reach a view.
// Keys of the menus: Alt and F10, and the Edit menu's Undo and Redo, which no
// bound action takes even when they reach the view as key presses.
bool SystemKey(const QKeyEvent& event) {
    const QKeyCombination combination = event.keyCombination();
    return (event.modifiers() & Qt::AltModifier) || event.key() == Qt::Key_Alt ||
           event.key() == Qt::Key_F10 || combination == (Qt::CTRL | Qt::Key_Z) ||
           combination == (Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
}

} // namespace

bool CfolvaneView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || watched == this) return false;
    if (SystemKey(*static_cast<QKeyEvent*>(event))) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only keys meant for this window or a notice over it (which never keeps
    // the reader's keys); dialogs and menus keep theirs.
    const QWidget* target = widget ? widget->window() : nullptr;
    if (target && target != window() && qobject_cast<const QMessageBox*>(target) &&
        !target->isModal() && target->parentWidget() &&
        target->parentWidget()->window() == window())
        target = window();
    if (target != window() || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget())
        return false;
    keyPressEvent(static_cast<QKeyEvent*>(event));
    return true;
}

void CfolvaneView::keyPressEvent(QKeyEvent* event) {
    if (SystemKey(*event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    viewer_.DispatchKey(VirtualKeyOf(*event));
    event->accept();
}

void CfolvaneView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!firstFramePainted_) PrefaultPaintTarget(painter); // the window's fresh backing store
    viewer_.Paint(painter, size());
    if (!firstFramePainted_) {
        firstFramePainted_ = true;
        QTimer::singleShot(0, this, &CfolvaneView::FirstFramePainted);
    }
    // What the frame put off (the previous image, out of view) is loaded for
    // a frame of its own, once this one is on screen. The worker's page and
    // the status texts come in as its end is told (RedrawSoon).
    if (viewer_.PaintPending()) QTimer::singleShot(0, this, [this] { viewer_.RedrawSoon(); });
}

void CfolvaneView::PaintSoon() {
    update();
}

void CfolvaneView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    viewer_.Resized(size(), devicePixelRatio());
}

void CfolvaneView::wheelEvent(QWheelEvent* event) {
    const Qt::MouseButtons buttons = event->buttons();
    const bool noKeys = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    viewer_.Wheel(event->angleDelta().y(), noKeys && buttons == Qt::LeftButton,
                  noKeys && buttons == Qt::RightButton);
    event->accept();
}

QPoint CfolvaneView::DevicePoint(const QMouseEvent& event) const {
    return ::DevicePoint(event.position(), devicePixelRatio());
}

void CfolvaneView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint at = DevicePoint(*event);
        viewer_.LeftPress(at.x(), at.y());
    }
}

void CfolvaneView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = DevicePoint(*event);
    viewer_.PointerMove(at.x(), at.y());
}

void CfolvaneView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) viewer_.Pointer().Release();
}

void CfolvaneView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint at = DevicePoint(*event);
    if (event->button() == Qt::RightButton)
        viewer_.RightDoubleClick(at.x(), at.y());
    else if (event->button() == Qt::LeftButton)
        viewer_.LeftDoubleClick(at.x(), at.y());
}

void CfolvaneView::timerEvent(QTimerEvent* event) {
    if (event->timerId() == sliderTimer_) viewer_.SliderTick();
}
