#pragma once

#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Book;
class ThumbnailCache;
class WakeUp;
struct Page;

// A page's thumbnail, its long side at most edge device pixels: taken from
// the cache when one is kept for the page as it is now, else decoded (at
// the smallest scale the decoder offers that covers it) and kept. Page
// files go to the desktop's cache, pages inside books to own. Null when
// the page does not decode.
struct MadeThumbnail {
    QImage image;
    bool fromCache = false;
};
MadeThumbnail MakeThumbnail(const Page& page, int edge, ThumbnailCache& desktop,
                            ThumbnailCache& own);

// Makes the thumbnails a grid shows on the decode pool, a few at a time,
// the ones asked for first before the others; the window's loop hears of
// each as it comes in. What it holds stays within a budget.
class Thumbnailer {
public:
    Thumbnailer();
    ~Thumbnailer();
    Thumbnailer(const Thumbnailer&) = delete;
    Thumbnailer& operator=(const Thumbnailer&) = delete;

    // Where thumbnails are kept: the desktop's folder and the program's own.
    void SetCacheRoots(const QString& desktop, const QString& own);
    // Called on this thread as thumbnails come in.
    void SetArrived(std::function<void()> arrived);
    // The long side asked for, in device pixels; a new one drops what is held.
    void SetEdge(int edge);
    // The book the pages asked for are in (null: page files), as the list
    // that names them knows it: each is made from it without a lookup.
    void SetBook(std::shared_ptr<const Book> book) { book_ = std::move(book); }

    // The pages wanted now, the most wanted first: those neither held nor
    // under way are made in that order; what was wanted before and is not
    // now is no longer asked for.
    void Want(const QStringList& pages);

    enum class State { Waiting, Ready, Broken };
    State StateOf(const QString& page) const;
    // The thumbnail of a Ready page; null otherwise.
    QImage Thumbnail(const QString& page) const;

    // How many were made by decoding, not read from a cache.
    int Decoded() const { return decoded_; }
    bool Busy() const { return !underway_.isEmpty() || !queue_.isEmpty(); }

private:
    struct Shared;
    void StartMore();
    void TakeResults();
    void KeepWithinBudget();

    std::shared_ptr<Shared> shared_;
    std::unique_ptr<WakeUp> wake_;
    std::shared_ptr<ThumbnailCache> desktop_, own_;
    std::function<void()> arrived_;
    int edge_ = 128;
    std::shared_ptr<const Book> book_;
    QStringList queue_;  // still to start, in order
    QStringList wanted_; // the last Want
    QSet<QString> underway_;
    QHash<QString, QImage> held_; // a null image: does not decode
    qint64 heldBytes_ = 0;
    int decoded_ = 0;
};
