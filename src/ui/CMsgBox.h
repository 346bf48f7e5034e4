#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// A message box that closes itself once after a time-out, or earlier when
// the user closes it. It shows without taking the focus and without
// blocking: the reader's keys go on reaching the window behind it, so quick
// presses all act. The timer belongs to this one box: no close request ever
// reaches another window.
class CMsgBox {
public:
    explicit CMsgBox(QWidget* parent) : parent_(parent) {}

    // Shows the box and returns at once; it deletes itself when closed.
    QMessageBox* Show(const QString& text, const QString& caption, int timeoutMs,
                      QMessageBox::Icon icon = QMessageBox::Information, bool autoClose = true);

private:
    QWidget* parent_;
};
