#include "ui/CPathDlg.h"

#include <QDir>
#include <QFileDialog>

QString CPathDlg::BrowseFolder(const QString& initialPath, QWidget* owner) {
    const QString chosen = QFileDialog::getExistingDirectory(
        owner, QString::fromLatin1(kPickerTitle), initialPath, QFileDialog::ShowDirsOnly);
    return QDir::toNativeSeparators(chosen);
}
