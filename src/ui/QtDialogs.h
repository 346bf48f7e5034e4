/*
 * Implements the Dialogs interface on top of Qt, holding nothing but the window the dialogs belong
 * to.
 */
#pragma once

#include "app/Dialogs.h"

class QWidget;

// The viewer's dialogs as modal Qt dialogs over one window.
class QtDialogs : public Dialogs {
public:
    // A null owner is accepted; the dialogs then open without a parent.
    explicit QtDialogs(QWidget* owner) : owner_(owner) {}

    void Message(const QString& text) override;
    QString ChooseFolder(const QString& start) override;
    QString ChooseImageFile(const QString& startFolder, const QString& filters) override;
    void Notice(const QString& text, const QString& caption, int timeoutMs) override;
    std::optional<PathRecord> EditPaths(const PathRecord& paths) override;
    std::optional<DialogEnd<DisplaySettings>>
    EditDisplaySettings(const DisplaySettings& record,
                        const std::function<void(const DisplaySettings&)>& store) override;
    std::optional<DialogEnd<KeyDialogState>> EditKeys(const KeyDialogState& state) override;
    BookmarkEnd Bookmarks(const BookmarkFields& fields) override;
    // Empty when the user cancels; an empty password that was confirmed is still a value.
    std::optional<QString> AskPassword(const QString& book) override;
    std::optional<int> AskPageNumber(int current, int count) override;
    std::optional<int> ChoosePage(const QStringList& pages, int current,
                                  Thumbnailer& thumbnails) override;

private:
    // Not owned. It is read again at each call, so the widget must live as long as this object is
    // used.
    QWidget* owner_;
};
