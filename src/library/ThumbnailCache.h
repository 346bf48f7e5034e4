#pragma once

#include <QImage>
#include <QString>

#include <mutex>
#include <optional>

// The picture a thumbnail stands for: its URI, and the modification time in
// seconds of the file that holds it (a page file, or the book a page is in).
struct ThumbSource {
    QString uri;
    qint64 mtime = 0;
};

// The sizes of the shared thumbnail folders: a thumbnail's long side is at
// most this many pixels.
inline constexpr int kThumbNormal = 128;
inline constexpr int kThumbLarge = 256;

// Thumbnails kept as the desktop keeps them: a PNG a picture in a folder per
// size ("normal", "large"), named by the MD5 of the picture's URI, carrying
// that URI and the file's modification time; one whose time differs is
// stale. Files are private and written through a temporary file and a
// rename, so a reader never sees half of one; a link found at a thumbnail's
// name or in place of one of the cache's folders is left alone and nothing
// is stored. A cache that cannot be written is no error: Store says so and
// nothing else changes. Safe to use from several threads.
class ThumbnailCache {
public:
    // root holds the size folders. With maxBytes, what this cache holds is
    // kept under it, the oldest files dropped first; without, it is never
    // trimmed (the desktop's, which other programs share). Only thumbnails
    // it could have written count and are dropped: regular files named as it
    // names them, in its size folders; anything else there stays.
    explicit ThumbnailCache(QString root, qint64 maxBytes = 0);
    ThumbnailCache(const ThumbnailCache&) = delete;
    ThumbnailCache& operator=(const ThumbnailCache&) = delete;

    // The desktop's shared folder: $XDG_CACHE_HOME/thumbnails.
    static QString DesktopRoot();
    // The program's own, for pages inside books.
    static QString OwnRoot();

    // The URI of a local file: "file://" and its bytes, percent-encoded
    // but for letters, digits and the characters a path may hold as they are.
    static QString FileUri(const QString& path);
    // A thumbnail's file name: the MD5 of uri in lower-case hex, ".png".
    static QString FileName(const QString& uri);
    // The folder size that serves a thumbnail of that long side.
    static int FolderEdge(int edge);
    QString PathFor(const QString& uri, int edge) const;

    // The thumbnail kept for source, when its URI and time match.
    std::optional<QImage> Find(const ThumbSource& source, int edge) const;
    // Keeps thumb, whose picture is original pixels large; false when it
    // could not be written.
    bool Store(const ThumbSource& source, int edge, const QImage& thumb, QSize original);

private:
    // Drops the oldest thumbnails until what is held is well under the bound.
    void Trim();

    QString root_;
    qint64 maxBytes_ = 0;
    std::mutex mutex_;
    qint64 held_ = -1; // bytes under root, counted at the first store
};
