#include "ui/CMsgBox.h"

#include <QTimer>

QMessageBox* CMsgBox::Show(const QString& text, const QString& caption, int timeoutMs,
                           QMessageBox::Icon icon, bool autoClose) {
    auto* box = new QMessageBox(icon, caption, text, QMessageBox::Ok, parent_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->setWindowModality(Qt::NonModal);
    if (autoClose) {
        // A child of the box: closed by hand first, it goes with the box.
        auto* timer = new QTimer(box);
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, box, &QWidget::close);
        timer->start(qMax(0, timeoutMs));
    }
    box->show();
    return box;
}
