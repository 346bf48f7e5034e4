#pragma once

#include <QImage>
#include <QString>

#include <deque>
#include <mutex>

// Previews' pictures (PreviewPicture) made on the decode pool, so that the
// thread that shows a page not decoded yet never decodes one: a page whose
// picture is not made yet shows its tone, and its picture once it arrives.
// Locks itself: asked and read on the slots' thread, filled on the pool.
// The last few pages' alone are kept.
class PreviewPictures {
public:
    // The picture made for path; null while it is on its way, or when the
    // page has none or was never asked for.
    QImage Find(const QString& path) const;
    // True when path's picture is to be made now: it is neither made nor on
    // its way. shown: the page is in view as its tone, and its picture's
    // arrival is to be rung (see Made), also when it is on its way already.
    bool Want(const QString& path, bool shown);
    // Whether path's picture is still to be made: asked for, not made, and
    // not let go for newer ones since (its making is then skipped).
    bool Wanted(const QString& path) const;
    // The picture asked for path, made: kept, unless the page was let go
    // meanwhile. True when its arrival is to be rung.
    bool Made(const QString& path, QImage picture);
    // The pictures kept (made or on their way).
    int Count() const;

    static constexpr std::size_t kKept = 8;

private:
    struct Entry {
        QString path;
        QImage picture;
        bool made = false;
        bool ring = false;
    };
    Entry* EntryFor(const QString& path);

    mutable std::mutex mutex_;
    std::deque<Entry> entries_; // oldest first
};
