#pragma once

#include "book/Page.h"

#include <QString>
#include <QStringList>

#include <memory>

// Entries found undecodable: count entries from position on, as the list
// stood after the drops reported before them.
struct DroppedEntries {
    int position = 0;
    int count = 0;
};

// The image files of the current folder in natural order and the position of
// the current one. Readers go through the bounds-checked accessors, so an
// index outside the list reads nothing. One listing is either a plain
// folder's files or one book's (one chapter's) pages: the list keeps that
// book, and hands its pages out with it.
class ImageList {
public:
    const QStringList& Paths() const { return imagePaths_; }
    // The book the pages are in; null for a folder's files.
    const std::shared_ptr<const Book>& InBook() const { return book_; }
    // The entry at index with its book, without a lookup; an empty page
    // outside the list.
    Page PageAt(int index) const { return Has(index) ? PageIn(book_, imagePaths_.at(index)) : Page(); }
    Page CurrentPage() const { return PageAt(currentIndex_); }
    int Count() const { return int(imagePaths_.size()); }
    bool IsEmpty() const { return imagePaths_.isEmpty(); }
    bool Has(int index) const { return index >= 0 && index < Count(); }
    bool HasCurrent() const { return Has(currentIndex_); }
    // The entry at index, or an empty text outside the list.
    QString PathAt(int index) const { return Has(index) ? imagePaths_.at(index) : QString(); }
    QString CurrentPath() const { return PathAt(currentIndex_); }
    int CurrentIndex() const { return currentIndex_; }
    int LastIndex() const { return Count() - 1; }
    // A path inside the current folder: where folder steps start from.
    const QString& AnchorPath() const { return anchorPath_; }

    // The pages of one listing: book's, or a folder's files without one.
    void SetPaths(QStringList paths, std::shared_ptr<const Book> book = nullptr) {
        imagePaths_ = std::move(paths);
        book_ = std::move(book);
    }
    void Clear() {
        imagePaths_.clear();
        book_.reset();
    }
    void SetCurrentIndex(int index) { currentIndex_ = index; }
    void SetAnchorPath(const QString& path) { anchorPath_ = path; }
    // Drops count entries from position on (files that did not decode); the
    // entries behind them move up.
    void RemoveAt(int position, int count = 1);
    void RemoveAt(const DroppedEntries& dropped) { RemoveAt(dropped.position, dropped.count); }

private:
    QStringList imagePaths_;
    std::shared_ptr<const Book> book_;
    int currentIndex_ = 0;
    QString anchorPath_;
};

inline void ImageList::RemoveAt(int position, int count) {
    if (position < 0 || count <= 0 || position >= Count()) return;
    imagePaths_.remove(position, qMin(count, Count() - position));
}
