/*
 * Asks for a page number counted from 1 and hands back a page index, closing with OK only once
 * ParsePageNumber reports no error.
 */
#include "ui/GoToPageDlg.h"

#include "app/PageChoice.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

GoToPageDlg::GoToPageDlg(int current, int count, QWidget* parent)
    : QDialog(parent), count_(count) {
    setWindowTitle(tr("Go to Page"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(tr("&Page (1 to %1):").arg(count), this);
    // The index current counts from 0, so index 4 is shown as 5; the text starts selected so that
    // typing replaces it.
    number_ = new QLineEdit(QString::number(current + 1), this);
    number_->selectAll();
    label->setBuddy(number_);
    error_ = new QLabel(this);
    error_->setWordWrap(true);
    error_->hide();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &GoToPageDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &GoToPageDlg::reject);
    layout->addWidget(label);
    layout->addWidget(number_);
    layout->addWidget(error_);
    layout->addWidget(buttons);
}

void GoToPageDlg::accept() {
    const PageNumberAnswer answer = ParsePageNumber(number_->text(), count_);
    if (!answer.error.isEmpty()) {
        error_->setText(answer.error);
        error_->show();
        number_->selectAll();
        number_->setFocus();
        // Leaving before QDialog::accept keeps the dialog open and chosen_ empty.
        return;
    }
    chosen_ = answer.index;
    QDialog::accept();
}
