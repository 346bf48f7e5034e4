#pragma once

#include <QSet>
#include <QSize>
#include <QString>

#include <memory>

class Book;
class ImageList;
class ImageSlots;
struct Page;
class QPainter;
class ViewHost;

// The texts the reading shows: the status bar's panes for the page shown,
// why an opening found nothing, and the hint painted over an empty view.
class StatusPresenter {
public:
    explicit StatusPresenter(ViewHost& host) : host_(host) {}

    // The page shown moved to another folder or book: a book's trouble
    // (pages it cannot read) stays beside each of its pages.
    void SetShownPage(const Page& page);
    // Pages that could not be decoded left the list: those of a book (the
    // book they are in, null for page files) are counted in its note.
    void PassedOver(const QStringList& pages, const std::shared_ptr<const Book>& book);
    // Something outside the page went wrong (the store of places): said
    // beside the pages until another folder is shown.
    void Trouble(const QString& text);
    // A list made anew: shown, the format (a More Formats one) whose pages
    // it holds only because one was opened on purpose; hidden, the format
    // of pages its folder holds that the rule leaves out. Said beside each
    // of its pages; both empty: nothing to say.
    void SetFolderFormats(const QString& shown, const QString& hidden);
    // The panes for the current page; sizes: the decoded page's too.
    void Write(const ImageList& images, const ImageSlots& slots, bool sizes);
    // Says why an opening of folder (or a book) found nothing to show.
    void NothingIn(const QString& folder);
    // Nothing to show yet: how to open a book, at the window's own scale.
    void PaintHint(QPainter& painter, QSize client, double ratio);

private:
    ViewHost& host_;
    std::shared_ptr<const Book> shownBook_;
    QSet<QString> passedOver_; // pages of books that failed, this run
    QString folderNote_;
    QString trouble_;
};
