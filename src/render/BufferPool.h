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
    // Keeps an image no one else shares when the next turn will ask for its
    // size again: one buffer for each of the last sizes asked for (a decode's,
    // a fitted page's), no more. Anything else is let go at once: a buffer
    // kept for nothing is memory the reader pays for and never sees.
    void Give(QImage&& image);
    // Lets every kept buffer go and hands the freed memory back to the
    // system: the reading settled, and an idle viewer holds what it shows.
    void Trim();
    // The bytes held for reuse, and how many buffers hold them.
    qint64 KeptBytes() const;
    int KeptCount() const;

private:
    // The sizes of a turn: a decode's and a fitted page's.
    static constexpr std::size_t kMaxKept = 2;
    // The need kept serves, or -1: a block close to it, never one far larger.
    int NeedServed(const QImage& kept) const;
    mutable std::mutex mutex_;
    std::vector<QImage> kept_;
    std::vector<qint64> needs_; // bytes of the last different sizes taken, the latest last
};

// The memory image's pixels keep: the whole block for a pool's block, which
// may be larger than the image over it.
qint64 HeldBytesOf(const QImage& image);
