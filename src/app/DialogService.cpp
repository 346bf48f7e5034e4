/*
 * Passes the viewer's dialog requests to Qt's modal boxes and the folder picker, and owns the one
 * shared instance that does so.
 */
#include "app/DialogService.h"

#include "settings/CPathDlg.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

void DialogService::Message(QWidget* owner, const QString& text) {
    QMessageBox::information(owner, QStringLiteral("folvane"), text, QMessageBox::Ok);
}

QString DialogService::OpenImageFile(QWidget* owner, const QString& startFolder,
                                     const QString& filters) {
    const QString chosen = QFileDialog::getOpenFileName(owner, QString(), startFolder, filters,
                                                        nullptr, QFileDialog::ReadOnly);
    // A cancelled dialog gives an empty string, and the conversion keeps it empty, so callers can
    // test for that.
    return QDir::toNativeSeparators(chosen);
}

QString DialogService::BrowseFolder(QWidget* owner, const QString& start) {
    Q_UNUSED(owner); // the picker of the viewer's commands has no owner
    return CPathDlg::BrowseFolder(start);
}

DialogService& DialogService::Default() {
    static DialogService service;
    return service;
}
