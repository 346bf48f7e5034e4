#include "book/StreamCache.h"

#include "book/ArchiveLibrary.h"
#include "book/StreamReader.h"
#include "common/Paths.h"
#include "common/ThreadPriority.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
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

// Set once the process is to end (a signal handler may set it: a lock-free
// atomic, nothing else): a pass under way gives up at its next block, and
// no page is unpacked from then on.
std::atomic<bool> g_readsEnded{false};

// Pages of archives read as one stream (7z, RAR, tar and the zip methods
// read through libarchive). A solid archive must be decompressed from its
// start for any page, so one pass in stored order keeps every page it
// passes: in memory up to a budget, then in files in a folder under the
// user's cache folder that goes when the program ends. A book has one
// reader, which every thread that wants a page of it and the read-ahead
// move on one entry at a time, outside the lock: a thread wanting a page the
// stream has not reached waits for whoever holds the reader, or takes it
// over, so reading a book through in order decompresses it once, and
// several threads share the one pass. Pages already kept are handed out
// meanwhile.
class StreamCache {
    struct Stored;
    struct OpenStream;

public:
    ~StreamCache() {
        // A pass under way stops at its next block: the end is not held up
        // by a page being unpacked ahead for no one.
        g_readsEnded.store(true, std::memory_order_relaxed);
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
        OpenStream& book = StreamFor(path, index.stamp);
        MapPages(index, book); // the page-name rule may have changed what is a page
        // Counted among those waiting for the entry while here: one that
        // the cache cannot keep is handed to them as it is unpacked, and
        // a book waited on is never dropped.
        Want& want = book.wanted[wanted.order];
        ++want.readers;
        want.maxBytes = std::max(want.maxBytes, maxBytes);
        std::optional<QByteArray> bytes = Wait(lock, book, wanted.order, maxBytes);
        if (--book.wanted[wanted.order].readers == 0) book.wanted.erase(wanted.order);
        if (bytes && limits_.ahead > 0) {
            book.aheadTo = wanted.order + limits_.ahead;
            StartAhead();
        }
        changed_.notify_all();
        return bytes;
    }

    std::optional<QByteArray> Kept(const QString& path, const BookIndex& index, const BookEntry& wanted,
                                   qint64 maxBytes) {
        // The lock is held only for moments, never while anything is
        // unpacked: a few tries ride over one.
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

    // Waits until nothing is being unpacked and nothing more is to be
    // ahead, for the tests.
    void Settle() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !AheadWanted() && !AnyInUse(); });
    }

    void Clear(const ArchiveCacheLimits& limits) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !AnyInUse(); });
        limits_ = limits;
        books_.clear();
        memoryUsed_ = diskUsed_ = 0;
        passes_ = unpacked_ = 0;
        spillLock_.reset();
        spill_.reset();
        spillTried_ = false;
        g_readsEnded.store(false, std::memory_order_relaxed);
    }

private:
    struct Stored {
        QByteArray bytes; // in memory, or
        QString file;     // spilled to this file
        qint64 size = 0;
    };
    struct Want {
        int readers = 0;
        qint64 maxBytes = 0; // the most any of them takes
    };
    // An entry unpacked for readers waiting on it that the cache did not
    // keep, held until each has taken it.
    struct Handed {
        QByteArray bytes;
        int takers = 0;
    };
    struct OpenStream {
        QString path;
        FileStamp stamp;
        ArchiveHandle reader; // where the last read left the stream, or none
        int next = 0;         // the stored order of the entry it reads next
        std::map<int, Stored> pages;
        std::vector<bool> isPage;  // by stored order: entries that are pages
        std::vector<qint64> sizes; // by stored order: the pages' declared sizes
        int aheadTo = -1;          // unpacked ahead up to this entry
        bool busy = false;         // a thread holds the reader, outside the lock
        std::map<int, Want> wanted;
        std::map<int, Handed> handed;
    };

    // The page, from what is kept, from what was handed to its readers, or
    // from the stream moved on by this thread; waits while another moves it.
    std::optional<QByteArray> Wait(std::unique_lock<std::mutex>& lock, OpenStream& book, int order,
                                   qint64 maxBytes) {
        bool started = false; // a pass this reader began itself: it is not begun twice
        for (;;) {
            if (auto handed = book.handed.find(order); handed != book.handed.end()) {
                std::optional<QByteArray> bytes;
                if (handed->second.bytes.size() <= maxBytes) bytes = handed->second.bytes;
                if (--handed->second.takers <= 0) book.handed.erase(handed);
                return bytes;
            }
            if (auto kept = book.pages.find(order); kept != book.pages.end()) return Take(kept->second, maxBytes);
            if (g_readsEnded.load(std::memory_order_relaxed)) return std::nullopt;
            if (book.busy) {
                changed_.wait(lock);
                continue;
            }
            // Behind the stream and not kept: unpacked again, once, by a
            // pass from the top that every reader of the book shares.
            if (!book.reader || book.next > order) {
                if (std::exchange(started, true)) return std::nullopt;
                book.reader = OpenReader(book.path);
                book.next = 0;
                ++passes_;
                if (!book.reader) return std::nullopt;
            }
            const int at = book.next;
            std::optional<QByteArray> bytes = Step(lock, book, at == order ? maxBytes : 0);
            if (at == order || !book.reader) return bytes;
        }
    }

    // Moves the stream of a book not busy on by one entry, unpacking it
    // outside the lock (held on entry and on return): a page is kept when it
    // fits, handed to the readers waiting on it when it cannot be. own: the
    // most the caller takes when the entry is its own page, else 0; its
    // bytes are returned to it. A fault lets the stream go.
    std::optional<QByteArray> Step(std::unique_lock<std::mutex>& lock, OpenStream& book, qint64 own) {
        book.busy = true;
        ArchiveHandle reader = std::move(book.reader);
        const int order = book.next;
        const bool page = std::size_t(order) < book.isPage.size() && book.isPage[std::size_t(order)] &&
                          !book.pages.count(order);
        const qint64 keepLimit = limits_.page;
        const qint64 cap = std::max({keepLimit, own, OthersWaiting(book, order, own).second});
        lock.unlock();
        const ArchiveCalls* lib = ArchiveLibrary(); // loaded: the stream is open
        archive_entry* entry = nullptr;
        const int status = lib->nextHeader(reader.get(), &entry);
        const bool headed = status == ARCHIVE_OK || status == ARCHIVE_WARN;
        const qint64 declared = headed && lib->entrySizeIsSet(entry) ? lib->entrySize(entry) : -1;
        // Read when someone can use it: the cache, or the readers waiting
        // on it; a page too large for either is left for its reader.
        const bool read = headed && page && declared >= 0 && declared <= cap;
        std::optional<QByteArray> bytes;
        if (read) {
            try {
                bytes = ReadData(reader.get(), declared, cap, &g_readsEnded);
            } catch (...) {
                bytes.reset(); // out of memory: the stream is let go, its readers read again
            }
        }
        lock.lock();
        // The book is where it was: nothing drops a book in use.
        book.busy = false;
        if (headed) ++unpacked_;
        if (headed && (!read || bytes)) {
            book.reader = std::move(reader);
            book.next = order + 1;
        }
        // Counted again: a reader may have come for the entry meanwhile.
        const int others = OthersWaiting(book, order, own).first;
        if (bytes) {
            // A page its reader asked for is kept whatever its size, within
            // the budgets; one passed on the way only within the page limit.
            if (own > 0 || others > 0 || bytes->size() <= keepLimit) Keep(book, order, *bytes);
            if (others > 0 && !book.pages.count(order)) book.handed[order] = {*bytes, others};
        }
        changed_.notify_all();
        if (own > 0 && bytes && bytes->size() <= own) return bytes;
        return std::nullopt;
    }

    // How many readers but the caller wait for the entry, and the most any
    // of them takes (0 when none).
    static std::pair<int, qint64> OthersWaiting(const OpenStream& book, int order, qint64 own) {
        const auto want = book.wanted.find(order);
        const int others = want == book.wanted.end() ? 0 : want->second.readers - (own > 0 ? 1 : 0);
        return {others, others > 0 ? want->second.maxBytes : 0};
    }

    static void MapPages(const BookIndex& index, OpenStream& book) {
        book.isPage.clear();
        book.sizes.clear();
        for (const auto& [name, where] : index.entries) {
            const std::size_t at = std::size_t(where.order);
            if (at >= book.isPage.size()) {
                book.isPage.resize(at + 1);
                book.sizes.resize(at + 1, -1);
            }
            book.isPage[at] = true;
            book.sizes[at] = where.size;
        }
    }

    // Whether the cache can keep the entry the book's stream reads next
    // (or it is no page to keep): the read-ahead goes no further than the
    // memory and spill budgets reach, since a page unpacked ahead and
    // thrown away would be unpacked again by a pass from the top.
    bool RoomForNext(const OpenStream& book) {
        const std::size_t at = std::size_t(book.next);
        if (at >= book.isPage.size() || !book.isPage[at] || book.pages.count(book.next)) return true;
        const qint64 size = book.sizes[at];
        if (size < 0 || size > limits_.page) return true; // not kept anyway: passed over
        if (memoryUsed_ + size <= limits_.memory) return true;
        const bool spills = !spillTried_ || spillLock_;
        return spills && diskUsed_ + size <= limits_.disk;
    }

    // The book whose stream is to be read further ahead, or none.
    OpenStream* AheadBook() {
        for (OpenStream& book : books_) {
            if (!book.reader || book.busy || book.next > book.aheadTo || book.next >= int(book.isPage.size()))
                continue;
            if (!RoomForNext(book)) continue;
            return &book;
        }
        return nullptr;
    }
    bool AheadWanted() {
        return !stopping_ && !g_readsEnded.load(std::memory_order_relaxed) && AheadBook() != nullptr;
    }
    static bool InUse(const OpenStream& book) { return book.busy || !book.wanted.empty(); }
    bool AnyInUse() const {
        return std::any_of(books_.begin(), books_.end(), [](const OpenStream& book) { return InUse(book); });
    }

    void StartAhead() {
        if (!ahead_.joinable()) ahead_ = std::thread([this] { UnpackAhead(); });
    }

    // The read-ahead thread: one entry at a time, as a reader moves the
    // stream on; a reader that comes for the entry at work waits for it.
    void UnpackAhead() {
        RunBelowTheWindow(); // unpacking ahead yields to the window when the cores are busy
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return stopping_ || AheadWanted(); });
            if (stopping_) return;
            Step(lock, *AheadBook(), 0);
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
            if (InUse(*it)) { // changed meanwhile: replaced, and dropped later
                it->aheadTo = -1;
                break;
            }
            Drop(*it);
            books_.erase(it);
            break;
        }
        // The least lately read go first; one in use stays until it is not.
        for (auto it = books_.end(); books_.size() >= kBooks && it != books_.begin();) {
            --it;
            if (InUse(*it)) continue;
            Drop(*it);
            it = books_.erase(it);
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

void EndStreamReads() {
    g_readsEnded.store(true, std::memory_order_relaxed);
}

void ClearStreamCache(const ArchiveCacheLimits& limits) {
    Streams().Clear(limits);
}
