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

#include <list>
#include <map>
#include <memory>
#include <utility>
#include <mutex>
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
public:
    std::optional<QByteArray> Read(const QString& path, const BookIndex& index, const BookEntry& wanted,
                                   qint64 maxBytes) {
        std::lock_guard lock(mutex_);
        OpenStream& book = StreamFor(path, index.stamp);
        if (auto kept = book.pages.find(wanted.order); kept != book.pages.end())
            return Take(kept->second, maxBytes);
        if (!book.reader || book.next > wanted.order) {
            book.reader = OpenReader(path);
            book.next = 0;
            ++passes_;
            if (!book.reader) return std::nullopt;
        }
        std::vector<bool> isPage;
        for (const auto& [name, where] : index.entries) {
            if (std::size_t(where.order) >= isPage.size()) isPage.resize(std::size_t(where.order) + 1);
            isPage[std::size_t(where.order)] = true;
        }
        archive_entry* entry = nullptr;
        while (book.next <= wanted.order) {
            if (archive_read_next_header(book.reader.get(), &entry) < ARCHIVE_WARN) {
                book.reader.reset();
                return std::nullopt;
            }
            const int order = book.next++;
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

    // What the cache holds now, for the tests and the bench.
    ArchiveCacheUse Use() {
        std::lock_guard lock(mutex_);
        return {memoryUsed_, diskUsed_, passes_, spill_ ? spill_->path() : QString()};
    }

    void Clear(const ArchiveCacheLimits& limits) {
        std::lock_guard lock(mutex_);
        limits_ = limits;
        books_.clear();
        memoryUsed_ = diskUsed_ = 0;
        passes_ = 0;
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
    };

    static constexpr std::size_t kBooks = 2; // the book read and the one the walk reads ahead

    OpenStream& StreamFor(const QString& path, const FileStamp& stamp) {
        for (auto it = books_.begin(); it != books_.end(); ++it) {
            if (it->path != path) continue;
            if (it->stamp == stamp) {
                books_.splice(books_.begin(), books_, it);
                return books_.front();
            }
            Drop(*it);
            books_.erase(it);
            break;
        }
        while (books_.size() >= kBooks) {
            Drop(books_.back());
            books_.pop_back();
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
    std::list<OpenStream> books_;
    ArchiveCacheLimits limits_;
    qint64 memoryUsed_ = 0, diskUsed_ = 0;
    int spilled_ = 0;
    int passes_ = 0; // streams started from the top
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

ArchiveCacheUse StreamCacheInUse() {
    return Streams().Use();
}

int SweepLeftSpills() {
    const QString base = CacheBase();
    if (base.isEmpty()) return 0;
    int swept = 0;
    const QStringList left = QDir(base).entryList({kSpillPrefix + QLatin1Char('*')},
                                                  QDir::Dirs | QDir::NoSymLinks | QDir::Hidden);
    for (const QString& name : left) {
        const QString folder = base + QLatin1Char('/') + name;
        QLockFile lock(folder + QLatin1Char('/') + kSpillLock);
        // Taken only from a program that is gone (or never locked it).
        if (!lock.tryLock(0)) continue;
        lock.unlock();
        if (QDir(folder).removeRecursively()) ++swept;
    }
    return swept;
}

void ClearStreamCache(const ArchiveCacheLimits& limits) {
    Streams().Clear(limits);
}
