#pragma once

#include <QImage>

#include <mutex>
#include <vector>

// Large image buffers kept for reuse. On these machines the page faults of a
// fresh 30 MB buffer cost several times the decode that fills it, and a
// reader turns pages of one size over and over.
class BufferPool {
public:
    // A Format_RGB32 image of that size with undefined contents, or a null
    // image when it cannot be allocated. A kept buffer large enough for it
    // serves when none has the size.
    QImage Take(QSize size);
    // Keeps an image no one else shares, dropping the oldest beyond a few.
    // A buffer far larger than what was last asked for is let go: one huge
    // page must not hold its memory while ordinary pages follow.
    void Give(QImage&& image);
    // The bytes held for reuse.
    qint64 KeptBytes();

private:
    static constexpr std::size_t kMaxKept = 2;
    bool TooLarge(const QImage& image) const;
    std::mutex mutex_;
    std::vector<QImage> kept_;
    qint64 lastNeed_ = 0; // bytes of the last Take
};
