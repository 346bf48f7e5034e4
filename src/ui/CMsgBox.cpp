#include "ui/CMsgBox.h"

#include <QTimer>

void CMsgBox::Show(const QString& text, const QString& caption, int timeoutMs,
                   QMessageBox::Icon icon, bool autoClose) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent_);
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &box, [&box] { box.done(QMessageBox::Ok); });
    if (autoClose) timer.start(qMax(0, timeoutMs));
    box.exec();
    // Closed by hand first: the timer goes with this scope, unfired.
}
