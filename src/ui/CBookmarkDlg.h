#pragma once

#include "app/Dialogs.h"
#include "settings/Bookmarks.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QTreeWidget;

// The bookmark window: the bookmarks of bookmark.ini in a list; Add stores
// the Name and Path fields with the current offset, Delete removes the
// chosen row, Load Bookmark closes with the chosen row.
class CBookmarkDlg : public QDialog {
    Q_OBJECT
public:
    using Message = std::function<void(const QString&)>;

    CBookmarkDlg(const BookmarkFields& fields, Message message, QWidget* parent = nullptr);

    // The fields and the choice as they stand.
    const BookmarkEnd& End() const { return end_; }
    QWidget* Control(int id) const;
    QTreeWidget* List() const { return list_; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The list anew from bookmark.ini.
    void Fill();
    // Says why a change of the file did not happen.
    void Tell(BookmarkOutcome outcome, bool adding);
    void Add();
    void Delete();
    int SelectionMark() const;

    BookmarkEnd end_;
    Message message_;
    QList<Bookmark> shown_; // the rows, as read from the file
    QLineEdit *name_, *path_;
    QTreeWidget* list_;
};
