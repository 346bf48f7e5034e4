/*
 * Shows the bookmarks of bookmark.ini in a list and lets the user add, delete or choose one. Fill
 * reads the file into shown_ and builds one list row per element in the same order, so a row
 * number means the same bookmark in both. Add and Delete change the file first, then call Fill,
 * then hand the outcome to Tell for a message. What the caller gets back gathers in end_: Add
 * writes the typed fields there, and accept writes the chosen row.
 */
#include "ui/CBookmarkDlg.h"

#include "settings/Bookmarks.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

CBookmarkDlg::CBookmarkDlg(const BookmarkFields& fields, Message message, QWidget* parent)
    : QDialog(parent), message_(std::move(message)) {
    // The offset arrives with the fields but has no widget here, so end_ is where Add finds it
    // later.
    end_.fields = fields;
    setWindowTitle(tr("Bookmarks"));
    setObjectName(QStringLiteral("314"));
    name_ = new QLineEdit(fields.name, this);
    name_->setObjectName(QStringLiteral("1020"));
    path_ = new QLineEdit(fields.path, this);
    path_->setObjectName(QStringLiteral("1021"));
    auto* add = new QPushButton(tr("&Add bookmark"), this);
    add->setObjectName(QStringLiteral("1022"));
    // Push buttons in a dialog are auto-default and would take over Enter while they have the
    // focus. Turned off here and for Delete, so that Load Bookmark stays the default button.
    add->setAutoDefault(false);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("1019"));
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setHeaderLabels({tr("Name"), tr("Path"), tr("Position")});
    list_->header()->resizeSection(0, 400);
    list_->header()->resizeSection(1, 800);
    list_->header()->resizeSection(2, 60);
    auto* remove = new QPushButton(tr("&Delete Bookmark"), this);
    remove->setObjectName(QStringLiteral("1023"));
    remove->setAutoDefault(false);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* load = buttons->addButton(tr("&Load Bookmark"), QDialogButtonBox::AcceptRole);
    load->setObjectName(QStringLiteral("1"));
    load->setDefault(true);
    QPushButton* close = buttons->addButton(tr("&Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CBookmarkDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CBookmarkDlg::reject);
    connect(add, &QPushButton::clicked, this, &CBookmarkDlg::Add);
    connect(remove, &QPushButton::clicked, this, &CBookmarkDlg::Delete);

    auto* form = new QFormLayout;
    form->addRow(tr("&Name"), name_);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(path_, 1);
    pathRow->addWidget(add);
    // The row is a layout, not a widget, so the form cannot link a label to the field by itself.
    // Without the buddy, the mnemonic of Path would not move the focus to path_.
    auto* pathLabel = new QLabel(tr("&Path"), this);
    pathLabel->setBuddy(path_);
    form->addRow(pathLabel, pathRow);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(remove);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    auto* listLabel = new QLabel(tr("&Bookmarks"), this);
    listLabel->setBuddy(list_);
    layout->addWidget(listLabel);
    layout->addWidget(list_, 1);
    layout->addLayout(bottom);
    resize(fontMetrics().averageCharWidth() * 160, fontMetrics().height() * 24);
    list_->installEventFilter(this);
    Fill();
}

bool CBookmarkDlg::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the list presses the default button, Load Bookmark, as in
    // any other field of the dialog.
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            // Consumed here: passed on, the key would travel up from the list to the dialog and
            // press the default button a second time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Finds a control by the decimal number the constructor gave it as object name, so 1019 yields the
// list. The search goes down through all children, which reaches the buttons inside the button box
// too. Null for a number no widget bears.
QWidget* CBookmarkDlg::Control(int id) const {
    return findChild<QWidget*>(QString::number(id));
}

void CBookmarkDlg::Fill() {
    // What bookmark.ini holds now, and nothing else.
    list_->clear();
    // Kept beside the list because Delete hands over the whole bookmark as the user saw it, not
    // just its row number.
    shown_ = ReadBookmarks();
    for (const Bookmark& b : shown_)
        list_->addTopLevelItem(new QTreeWidgetItem(QStringList{b.name, b.path, b.offsetText}));
}

// adding selects the wording where both operations can end the same way. The texts for LineBreak,
// NotBookmarks and Full speak of adding and the one for Changed of deleting, whatever adding says.
void CBookmarkDlg::Tell(BookmarkOutcome outcome, bool adding) {
    switch (outcome) {
    case BookmarkOutcome::Done: return;
    case BookmarkOutcome::FileUnreadable:
        message_(adding ? tr("bookmark.ini cannot be read: the bookmark was not added, so that "
                             "the bookmarks it holds are not lost.")
                        : tr("bookmark.ini cannot be read: nothing was deleted."));
        return;
    case BookmarkOutcome::NotStored:
        message_(adding ? tr("bookmark.ini cannot be written: the bookmark was not added.")
                        : tr("bookmark.ini cannot be written: the bookmark was not deleted."));
        return;
    case BookmarkOutcome::LineBreak:
        message_(tr("A name or path with a line break cannot be kept in bookmark.ini: the "
                    "bookmark was not added."));
        return;
    case BookmarkOutcome::NotBookmarks:
        message_(tr("bookmark.ini holds something other than bookmarks and was left as it is: "
                    "the bookmark was not added. Move the file away to start a new one."));
        return;
    case BookmarkOutcome::Full:
        message_(tr("bookmark.ini holds %1 bookmarks, as many as are kept: the bookmark was not "
                    "added. Delete one to make room.")
                     .arg(kMaxBookmarks));
        return;
    case BookmarkOutcome::Changed:
        message_(tr("bookmark.ini has changed since the list was shown: nothing was deleted. "
                    "The list shows the file as it is now."));
        return;
    }
}

// The row of the chosen bookmark, or -1. The current item alone is not enough: a row can be
// current, holding the keyboard focus, without being selected. The cast is there because
// indexOfTopLevelItem takes a non-const pointer; the item is not changed.
int CBookmarkDlg::SelectionMark() const {
    const QTreeWidgetItem* item = list_->currentItem();
    return item && item->isSelected()
               ? list_->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item))
               : -1;
}

// The typed fields go into end_ before the name is checked, so the caller gets them back even when
// nothing was added.
void CBookmarkDlg::Add() {
    end_.fields.name = name_->text();
    end_.fields.path = path_->text();
    if (end_.fields.name.isEmpty()) {
        message_(tr("empty name"));
        return;
    }
    const BookmarkOutcome outcome =
        AddBookmark(end_.fields.name, end_.fields.path, end_.fields.offset);
    // Refilled whatever the outcome and before the message, so the list behind it already shows
    // the file as it is now. Delete keeps the same order, and the message for Changed counts on
    // it.
    Fill();
    Tell(outcome, true);
}

void CBookmarkDlg::Delete() {
    const int row = SelectionMark();
    // With no row chosen nothing happens and no message appears.
    if (row < 0 || row >= shown_.size()) return;
    const BookmarkOutcome outcome = DeleteBookmark(row, shown_.at(row));
    Fill();
    Tell(outcome, false);
}

// Runs for Load Bookmark and for Enter in the list. With no row chosen the dialog still closes as
// accepted, but end_.load, path and offset keep the values they had.
void CBookmarkDlg::accept() {
    const int row = SelectionMark();
    if (row >= 0) {
        const QTreeWidgetItem* item = list_->topLevelItem(row);
        end_.load = true;
        // Path and position come from the row's own columns 1 and 2, as Fill set them; the
        // position is turned from text back into a number.
        end_.path = item->text(1);
        end_.offset = LeadingInteger(item->text(2));
    }
    QDialog::accept();
}
