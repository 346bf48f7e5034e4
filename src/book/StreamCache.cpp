#include "book/StreamCache.h"

#include "book/StreamReader.h"
#include "common/Paths.h"

#include <archive.h>
#include <archive_entry.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

const QString kSpillPrefix = QStringLiteral("books-");
const QString kSpillLock = QStringLiteral(".lock");

// The folder under the user's cache that holds the spill folders, made
// private; empty when it is not a folder of the user's own (a link planted
// there is never followed: pages of a private book would land where it
// points).
QString CacheBase() {
    const QString parent = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (parent.isEmpty() || !QDir().mkpath(parent)) return {};
    const QString base = parent + QStringLiteral("/folvane");
    return MakePrivateFolder(base) ? base : QString();
}

// Pages of archives read as one stream (7z, RAR, tar and the zip methods
// read through libarchive). A solid archive must be decompressed from its
// start for any page, so one pass in stored order keeps every page it
// passes: in memory up to a budget, then in files in a folder under the
// user's cache folder that goes when the program ends. A reader left where
// the last page was read goes on from there, so reading a book through in
// order decompresses it once.
class StreamCache {
    struct Stored;
    struct OpenStream;

public:
    ~StreamCache() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        if (ahead_.joinable()) ahead_.join();
    }

    std::optional<QByteArray> Read(const QString& path, const BookIndex& index, const BookEntry& wanted,
                                   qint64 maxBytes) {
        std::unique_lock lock(mutex_);
        OpenStream* found = &StreamFor(path, index.stamp);
        // A page not yet kept while the stream is being unpacked ahead may
        // be the entry at work: waited for, never unpacked a second time.
        while (found->busy && !found->pages.count(wanted.order)) {
            changed_.wait(lock);
            found = &StreamFor(path, index.stamp);
        }
        OpenStream& book = *found;
        std::optional<QByteArray> bytes = ReadHere(book, index, wanted, maxBytes);
        if (bytes && limits_.ahead > 0) {
            book.aheadTo = wanted.order + limits_.ahead;
            StartAhead();
            changed_.notify_all();
        }
        return bytes;
    }

    std::optional<QByteArray> Kept(const QString& path, const BookIndex& index, const BookEntry& wanted,
                                   qint64 maxBytes) {
        // The lock is held only for moments but while a page is unpacked for
        // a reader: a few tries ride over the first, never the second.
        std::unique_lock lock(mutex_, std::defer_lock);
        for (int tries = 0; !lock.try_lock(); ++tries) {
            if (tries == kKeptTries) return std::nullopt;
            std::this_thread::yield();
        }
        for (const OpenStream& book : books_) {
            if (book.path != path || !(book.stamp == index.stamp)) continue;
            const auto kept = book.pages.find(wanted.order);
            if (kept == book.pages.end()) return std::nullopt;
            return Take(kept->second, maxBytes);
        }
        return std::nullopt;
    }

    // What the cache holds now, for the tests and the bench.
    ArchiveCacheUse Use() {
        std::lock_guard lock(mutex_);
        return {memoryUsed_, diskUsed_, passes_, unpacked_, spill_ ? spill_->path() : QString()};
    }

    // Waits until nothing is being unpacked ahead and nothing more is to be,
    // for the tests.
    void Settle() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !AheadWanted() && !AnyBusy(); });
    }

    void Clear(const ArchiveCacheLimits& limits) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !AnyBusy(); });
        limits_ = limits;
        books_.clear();
        memoryUsed_ = diskUsed_ = 0;
        passes_ = unpacked_ = 0;
        spillLock_.reset();
        spill_.reset();
        spillTried_ = false;
    }

private:
    struct Stored {
        QByteArray bytes; // in memory, or
        QString file;     // spilled to this file
        qint64 size = 0;
    };
    struct OpenStream {
        QString path;
        FileStamp stamp;
        ArchiveHandle reader; // where the last read left the stream, or none
        int next = 0;         // the stored order of the entry it reads next
        std::map<int, Stored> pages;
        std::vector<bool> isPage; // by stored order: entries that are pages
        int aheadTo = -1;         // unpacked ahead up to this entry
        bool busy = false;        // the read-ahead holds the reader, outside the lock
    };

    // The page, from what is kept or from the stream, on this thread; the
    // stream must not be busy.
    std::optional<QByteArray> ReadHere(OpenStream& book, const BookIndex& index, const BookEntry& wanted,
                                       qint64 maxBytes) {
        if (auto kept = book.pages.find(wanted.order); kept != book.pages.end())
            return Take(kept->second, maxBytes);
        if (!book.reader || book.next > wanted.order) {
            book.reader = OpenReader(book.path);
            book.next = 0;
            ++passes_;
            if (!book.reader) return std::nullopt;
        }
        book.isPage = PagesOf(index);
        const std::vector<bool>& isPage = book.isPage;
        archive_entry* entry = nullptr;
        while (book.next <= wanted.order) {
            if (archive_read_next_header(book.reader.get(), &entry) < ARCHIVE_WARN) {
                book.reader.reset();
                return std::nullopt;
            }
            const int order = book.next++;
            ++unpacked_;
            const qint64 declared = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : -1;
            if (order == wanted.order) {
                std::optional<QByteArray> bytes = ReadData(book.reader.get(), declared, maxBytes);
                if (!bytes) book.reader.reset(); // a failed read leaves the stream nowhere
                else Keep(book, order, *bytes);
                return bytes;
            }
            // A page passed on the way is kept; what is too large for the
            // cache is left to be read again.
            if (std::size_t(order) < isPage.size() && isPage[std::size_t(order)] &&
                !book.pages.count(order) && declared >= 0 && declared <= limits_.page) {
                if (std::optional<QByteArray> bytes = ReadData(book.reader.get(), declared, limits_.page))
                    Keep(book, order, *bytes);
                else
                    book.reader.reset();
                if (!book.reader) return std::nullopt;
            }
        }
        return std::nullopt;
    }

    static std::vector<bool> PagesOf(const BookIndex& index) {
        std::vector<bool> isPage;
        for (const auto& [name, where] : index.entries) {
            if (std::size_t(where.order) >= isPage.size()) isPage.resize(std::size_t(where.order) + 1);
            isPage[std::size_t(where.order)] = true;
        }
        return isPage;
    }

    // The book whose stream is to be read further ahead, or none.
    OpenStream* AheadBook() {
        for (OpenStream& book : books_) {
            if (!book.reader || book.busy || book.next > book.aheadTo ||
                book.next >= int(book.isPage.size()))
                continue;
            // Only while the pages fit in memory: spilling them to disk
            // ahead of the reader would cost more than it saves.
            if (memoryUsed_ >= limits_.memory) continue;
            return &book;
        }
        return nullptr;
    }
    bool AheadWanted() { return !stopping_ && AheadBook() != nullptr; }
    bool AnyBusy() const {
        for (const OpenStream& book : books_)
            if (book.busy) return true;
        return false;
    }

    void StartAhead() {
        if (!ahead_.joinable()) ahead_ = std::thread([this] { UnpackAhead(); });
    }

    // The read-ahead thread: one entry at a time, the stream taken out of
    // the book while it is unpacked so that pages already kept are handed
    // out meanwhile.
    void UnpackAhead() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return stopping_ || AheadBook() != nullptr; });
            if (stopping_) return;
            OpenStream& book = *AheadBook();
            book.busy = true;
            ArchiveHandle reader = std::move(book.reader);
            const int order = book.next;
            const bool page = std::size_t(order) < book.isPage.size() && book.isPage[std::size_t(order)] &&
                              !book.pages.count(order);
            const qint64 pageLimit = limits_.page;
            lock.unlock();
            archive_entry* entry = nullptr;
            const int status = archive_read_next_header(reader.get(), &entry);
            const bool headed = status == ARCHIVE_OK || status == ARCHIVE_WARN;
            const qint64 declared =
                headed && archive_entry_size_is_set(entry) ? archive_entry_size(entry) : -1;
            std::optional<QByteArray> bytes;
            // A page too large for the cache is left for its reader.
            const bool read = headed && page && declared >= 0 && declared <= pageLimit;
            if (read) {
                try {
                    bytes = ReadData(reader.get(), declared, pageLimit);
                } catch (...) {
                    bytes.reset(); // out of memory: the stream is let go, its reader reads again
                }
            }
            lock.lock();
            // The book is where it was: only Clear and StreamFor drop books,
            // and neither drops one that is busy.
            book.busy = false;
            if (headed) ++unpacked_;
            // The end, or a fault: the stream is let go, as a read here lets it go.
            if (headed && (!read || bytes)) {
                book.reader = std::move(reader);
                book.next = order + 1;
                if (bytes) {
                    // The last page ahead that fits in memory: past it the
                    // pages would go to disk, which costs more than it saves.
                    if (memoryUsed_ + bytes->size() > limits_.memory) book.aheadTo = order;
                    Keep(book, order, *bytes);
                }
            }
            changed_.notify_all();
        }
    }

    static constexpr int kKeptTries = 200;
    static constexpr std::size_t kBooks = 2; // the book read and the one the walk reads ahead

    OpenStream& StreamFor(const QString& path, const FileStamp& stamp) {
        for (auto it = books_.begin(); it != books_.end(); ++it) {
            if (it->path != path) continue;
            if (it->stamp == stamp) {
                books_.splice(books_.begin(), books_, it);
                return books_.front();
            }
            if (it->busy) { // changed meanwhile: replaced, and dropped later
                it->aheadTo = -1;
                break;
            }
            Drop(*it);
            books_.erase(it);
            break;
        }
        while (books_.size() >= kBooks) {
            // One being unpacked ahead stays until it is back.
            auto last = std::prev(books_.end());
            if (last->busy) {
                if (books_.size() < kBooks + 1) break;
                last = std::prev(last);
            }
            Drop(*last);
            books_.erase(last);
        }
        books_.emplace_front();
        books_.front().path = path;
        books_.front().stamp = stamp;
        return books_.front();
    }

    void Drop(OpenStream& book) {
        for (auto& [order, stored] : book.pages) {
            if (stored.file.isEmpty()) {
                memoryUsed_ -= stored.size;
            } else {
                QFile::remove(stored.file);
                diskUsed_ -= stored.size;
            }
        }
        book.pages.clear();
    }

    void Keep(OpenStream& book, int order, const QByteArray& bytes) {
        Stored stored;
        stored.size = bytes.size();
        if (memoryUsed_ + stored.size <= limits_.memory) {
            stored.bytes = bytes;
            memoryUsed_ += stored.size;
        } else {
            if (diskUsed_ + stored.size > limits_.disk || !SpillFolder()) return;
            stored.file = spill_->filePath(QString::number(++spilled_));
            QFile file(stored.file);
            // A private book's pages are for the reader alone.
            if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                           QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
                file.write(bytes) != bytes.size() || !file.flush()) {
                file.remove();
                return;
            }
            diskUsed_ += stored.size;
        }
        book.pages.emplace(order, std::move(stored));
    }

    static std::optional<QByteArray> Take(const Stored& stored, qint64 maxBytes) {
        if (stored.size > maxBytes) return std::nullopt;
        if (stored.file.isEmpty()) return stored.bytes;
        QFile file(stored.file);
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        QByteArray bytes = file.readAll();
        if (bytes.size() != stored.size) return std::nullopt;
        return bytes;
    }

    bool SpillFolder() {
        if (std::exchange(spillTried_, true)) return spill_ && spillLock_;
        const QString base = CacheBase();
        if (base.isEmpty()) return false;
        spill_ = std::make_unique<QTemporaryDir>(base + QLatin1Char('/') + kSpillPrefix + QStringLiteral("XXXXXX"));
        if (!spill_->isValid()) return false;
        // Held while this program runs: a folder whose lock is free was
        // left by one that was killed, and the next start sweeps it.
        auto lock = std::make_unique<QLockFile>(spill_->filePath(kSpillLock));
        if (lock->tryLock(0)) spillLock_ = std::move(lock);
        return spillLock_ != nullptr;
    }

    std::mutex mutex_;
    std::condition_variable changed_; // a book's stream came back, or more is to be read ahead
    std::list<OpenStream> books_;
    ArchiveCacheLimits limits_;
    qint64 memoryUsed_ = 0, diskUsed_ = 0;
    int spilled_ = 0;
    int passes_ = 0; // streams started from the top
    int unpacked_ = 0;
    bool stopping_ = false;
    std::thread ahead_; // unpacks ahead of the reader; started with the first read
    std::unique_ptr<QTemporaryDir> spill_; // removed with everything in it at exit
    std::unique_ptr<QLockFile> spillLock_;  // let go first
    bool spillTried_ = false;
};


StreamCache& Streams() {
    static StreamCache cache;
    return cache;
}

} // namespace

std::optional<QByteArray> ReadStreamEntry(const QString& path, const BookIndex& index,
                                          const BookEntry& wanted, qint64 maxBytes) {
    return Streams().Read(path, index, wanted, maxBytes);
}

std::optional<QByteArray> KeptStreamEntry(const QString& path, const BookIndex& index,
                                          const BookEntry& wanted, qint64 maxBytes) {
    return Streams().Kept(path, index, wanted, maxBytes);
}

ArchiveCacheUse StreamCacheInUse() {
    return Streams().Use();
}

void SettleStreamCache() {
    Streams().Settle();
}

int SweepLeftSpills() {
    const QString base = CacheBase();
    if (base.isEmpty()) return 0;
    int swept = 0;
    const QStringList left = QDir(base).entryList({kSpillPrefix + QStringLiteral("??????")},
                                                  QDir::Dirs | QDir::NoSymLinks | QDir::Hidden);
    for (const QString& name : left) {
        const QString folder = base + QLatin1Char('/') + name;
        if (!IsOwnFolder(folder)) continue;
        const QString lockPath = folder + QLatin1Char('/') + kSpillLock;
        // Taken only from a program that is gone (or from one of the versions
        // that never locked their folders).
        if (QFileInfo(lockPath).exists() || QFileInfo(lockPath).isSymLink()) {
            if (!IsOwnFile(lockPath)) continue;
            QLockFile lock(lockPath);
            if (!lock.tryLock(0)) continue;
            lock.unlock();
        }
        // Only what a spill writes goes: its pages, files named by number.
        // Anything else keeps the folder.
        const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& file : files) {
            const QString path = folder + QLatin1Char('/') + file;
            const bool numbered = std::all_of(file.begin(), file.end(), [](QChar c) {
                return c >= QLatin1Char('0') && c <= QLatin1Char('9');
            });
            if (numbered && IsOwnFile(path)) QFile::remove(path);
        }
        if (QDir(base).rmdir(name)) ++swept;
    }
    return swept;
}

void ClearStreamCache(const ArchiveCacheLimits& limits) {
    Streams().Clear(limits);
}
