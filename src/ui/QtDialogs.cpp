/*
 * Answers the viewer's questions by building a dialog on the stack, running it with exec() and
 * reading the result from it before it is destroyed. Because exec() blocks, arguments passed by
 * reference need only last for the call. Most dialogs are parented to the owner's top-level
 * window, or to nothing when there is no owner.
 */
#include "ui/QtDialogs.h"

#include "ui/AppIcon.h"
#include "common/NativeNames.h"
#include "ui/CBookmarkDlg.h"
#include "ui/CKeyConfig.h"
#include "ui/CMsgBox.h"
#include "ui/CPathDlg.h"
#include "ui/GoToPageDlg.h"
#include "ui/PageOverview.h"
#include "ui/ResizeDlg.h"

#include <QDir>
#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QWidget>

void QtDialogs::Message(const QString& text) {
    SetApplicationIcon(); // a message may come before the first frame
    QMessageBox::information(owner_ ? owner_->window() : nullptr, QStringLiteral("folvane"), text,
                             QMessageBox::Ok);
}

QString QtDialogs::ChooseImageFile(const QString& startFolder, const QString& filters) {
    const QString chosen =
        QFileDialog::getOpenFileName(owner_ ? owner_->window() : nullptr, QString(), startFolder,
                                     filters, nullptr, QFileDialog::ReadOnly);
    // A cancelled picker gives an empty string, which passes through unchanged.
    return QDir::toNativeSeparators(chosen);
}

QString QtDialogs::ChooseFolder(const QString& start) {
    return CPathDlg::BrowseFolder(start); // the picker of the viewer's commands has no owner
}

void QtDialogs::Notice(const QString& text, const QString& caption, int timeoutMs) {
    SetApplicationIcon();
    CMsgBox(owner_).Show(text, caption, timeoutMs);
}

// The outcome of exec() is not used: Paths() alone tells the caller how the dialog ended.
std::optional<PathRecord> QtDialogs::EditPaths(const PathRecord& paths) {
    CPathDlg dialog(paths, &CPathDlg::BrowseFolder, owner_ ? owner_->window() : nullptr);
    dialog.exec();
    return dialog.Paths();
}

std::optional<DialogEnd<DisplaySettings>>
QtDialogs::EditDisplaySettings(const DisplaySettings& record,
                               const std::function<void(const DisplaySettings&)>& store) {
    QWidget* owner = owner_ ? owner_->window() : nullptr;
    // The message callback captures the window pointer by value and builds a short-lived QtDialogs
    // around it, so refusals appear over the same window. The store callback may run several
    // times, once for each press of OK.
    ResizeDlg dialog(
        record, store, [owner](const QString& text) { QtDialogs(owner).Message(text); }, owner);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // The record comes back after a cancel too, with ok false; it can hold entries read before the
    // dialog was closed.
    return DialogEnd<DisplaySettings>{dialog.Record(), ok};
}

std::optional<DialogEnd<KeyDialogState>> QtDialogs::EditKeys(const KeyDialogState& state) {
    CKeyConfig dialog(state, owner_ ? owner_->window() : nullptr);
    const bool ok = dialog.exec() == QDialog::Accepted;
    return DialogEnd<KeyDialogState>{dialog.State(), ok};
}

BookmarkEnd QtDialogs::Bookmarks(const BookmarkFields& fields) {
    QWidget* owner = owner_ ? owner_->window() : nullptr;
    CBookmarkDlg dialog(
        fields, [owner](const QString& text) { QtDialogs(owner).Message(text); }, owner);
    dialog.exec();
    // End() carries the whole result, so the exec() code is not needed.
    return dialog.End();
}

std::optional<int> QtDialogs::AskPageNumber(int current, int count) {
    GoToPageDlg dialog(current, count, owner_ ? owner_->window() : nullptr);
    dialog.exec();
    return dialog.Chosen();
}

std::optional<int> QtDialogs::ChoosePage(const QStringList& pages, int current,
                                         Thumbnailer& thumbnails) {
    PageOverviewDlg dialog(pages, current, thumbnails, owner_ ? owner_->window() : nullptr);
    // Over the whole view, where the pages were.
    if (owner_) dialog.setGeometry(QRect(owner_->mapToGlobal(QPoint(0, 0)), owner_->size()));
    dialog.exec();
    return dialog.Chosen();
}

std::optional<QString> QtDialogs::AskPassword(const QString& book) {
    bool ok = false;
    const QString name = DisplayName(book.mid(book.lastIndexOf(QLatin1Char('/')) + 1));
    const QString password = QInputDialog::getText(
        owner_ ? owner_->window() : nullptr, QCoreApplication::translate("QtDialogs", "Password"),
        QCoreApplication::translate("QtDialogs", "%1 is locked. &Password:").arg(name),
        QLineEdit::Password, QString(), &ok);
    // Cancelling gives nullopt, whereas confirming an empty field gives an empty string, so the
    // caller can tell the two apart.
    if (!ok) return std::nullopt;
    return password;
}
