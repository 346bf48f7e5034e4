#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// A modal message box that closes itself once after a time-out, or earlier
// when the user closes it. The timer belongs to this one box: no close
// request ever reaches another window.
class CMsgBox {
public:
    explicit CMsgBox(QWidget* parent) : parent_(parent) {}

    // Returns when the box has closed, by the timer or by the user.
    void Show(const QString& text, const QString& caption, int timeoutMs,
              QMessageBox::Icon icon = QMessageBox::Information, bool autoClose = true);

private:
    QWidget* parent_;
};
