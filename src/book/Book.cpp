#include "book/Book.h"

#include "book/ArchiveBook.h"
#include "book/PdfBook.h"
#include "book/TiffBook.h"
#include "common/AsciiFold.h"
#include "common/ImageNames.h"
#include "common/Paths.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <list>
#include <mutex>
#include <span>

namespace {

// A kind of book: the names its files have, whether a file so named is one
// only when its content says so, whether a file's content says it is one
// (the file left at its start), and its listing. A kind is one class and
// one row of kKinds.
struct BookKind {
    std::span<const char16_t* const> extensions;
    bool contentDecides;
    bool (*claims)(QIODevice& file);
    std::shared_ptr<const Book> (*list)(const QString& path, QFile* file, std::shared_ptr<BookIndex> index);
};

template <typename Kind> constexpr BookKind KindOf() {
    return {Kind::kExtensions, Kind::kContentDecides, &Kind::ClaimsContent, &Kind::List};
}

// A file is read as the kind its content says, else as the kind its name
// says (an archive renamed .pdf is read as the archive it is), else as the
// last kind, which says why it is none. A TIFF is a book by its content
// alone: one of a single page stays a plain image.
constexpr BookKind kKinds[] = {KindOf<PdfBook>(), KindOf<TiffBook>(), KindOf<ArchiveBook>()};

bool NamedAs(QStringView name, const BookKind& kind) {
    if (name.isEmpty()) return false;
    // Asked of every file a folder lists: most differ in their last letter.
    const char16_t last = FoldAscii(name.back().unicode());
    for (const char16_t* extension : kind.extensions) {
        const QStringView ext(extension);
        if (last == ext.back() && name.size() > ext.size() && name.endsWith(ext, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Named as a kind whose name alone makes a book.
bool NamedAsBook(QStringView name) {
    for (const BookKind& kind : kKinds)
        if (!kind.contentDecides && NamedAs(name, kind)) return true;
    return false;
}

// Named as a kind whose content decides.
const BookKind* MayBeByContent(QStringView name) {
    for (const BookKind& kind : kKinds)
        if (kind.contentDecides && NamedAs(name, kind)) return &kind;
    return nullptr;
}

// What the content of files named as a kind whose content decides said,
// for each file as it was then: a folder is listed again and again, and a
// file is read for it only once it changed. Bounded: past kVerdicts files
// the verdicts start anew.
class ContentVerdicts {
public:
    bool Claimed(const QString& path, const BookKind& kind) {
        FileStamp stamp;
        if (!StampOf(path, stamp)) return false; // only a regular file is opened
        {
            std::lock_guard lock(mutex_);
            const auto found = verdicts_.constFind(path);
            if (found != verdicts_.cend() && found->stamp == stamp) return found->claimed;
        }
        QFile file;
        const bool claimed = OpenByBytes(path, file) && kind.claims(file);
        std::lock_guard lock(mutex_);
        if (verdicts_.size() >= kVerdicts) verdicts_.clear();
        verdicts_.insert(path, {stamp, claimed});
        return claimed;
    }

    void Clear() {
        std::lock_guard lock(mutex_);
        verdicts_.clear();
    }

private:
    struct Verdict {
        FileStamp stamp;
        bool claimed = false;
    };
    static constexpr qsizetype kVerdicts = 8192;
    std::mutex mutex_;
    QHash<QString, Verdict> verdicts_;
};

ContentVerdicts& Verdicts() {
    static ContentVerdicts* const verdicts = new ContentVerdicts; // asked by workers until the end
    return *verdicts;
}

// Plain counters that order no other data, so relaxed access is enough.
std::atomic<int> g_asked{0}, g_listed{0};

// Files of other names taken for PDFs by their content, opened on purpose.
std::atomic<bool> g_anyByContent{false};
std::mutex g_byContentMutex;
QSet<QString> g_byContent;

const BookKind& KindFor(const QString& path, QFile* file) {
    if (file) {
        for (const BookKind& kind : kKinds)
            if (kind.claims(*file)) return kind;
    }
    for (const BookKind& kind : kKinds)
        if (!kind.contentDecides && NamedAs(path, kind)) return kind;
    return kKinds[std::size(kKinds) - 1];
}

std::shared_ptr<const Book> ListBook(const QString& path, const FileStamp& stamp, bool rule) {
    g_listed.fetch_add(1, std::memory_order_relaxed);
    auto index = std::make_shared<BookIndex>();
    index->stamp = stamp;
    index->moreFormats = rule;
    QFile file;
    const bool opened = OpenByBytes(path, file);
    QFile* const content = opened ? &file : nullptr;
    std::shared_ptr<const Book> book = KindFor(path, content).list(path, content, index);
    if (!index->listing.pages.isEmpty()) index->listing.error.clear();
    return book;
}

// The books read lately, each listed once for the contents it was made of
// and the page-name rule it was listed under: walks, searches and page
// reads all ask again.
class BookCache {
public:
    std::shared_ptr<const Book> Get(const QString& path) {
        g_asked.fetch_add(1, std::memory_order_relaxed);
        FileStamp stamp;
        if (!StampOf(path, stamp)) return nullptr;
        const bool rule = MoreFormats();
        {
            std::lock_guard lock(mutex_);
            for (auto it = books_.begin(); it != books_.end(); ++it) {
                if (it->path != path) continue;
                if (it->stamp == stamp && it->rule == rule) {
                    books_.splice(books_.begin(), books_, it);
                    return books_.front().book;
                }
                books_.erase(it);
                break;
            }
        }
        // Listed outside the lock: a long listing holds up no other book.
        std::shared_ptr<const Book> book = ListBook(path, stamp, rule);
        std::lock_guard lock(mutex_);
        books_.push_front({path, stamp, rule, book});
        while (books_.size() > kBooks) books_.pop_back();
        return book;
    }

    void Clear() {
        std::lock_guard lock(mutex_);
        books_.clear();
    }

    void Forget(const QString& path) {
        std::lock_guard lock(mutex_);
        books_.remove_if([&](const Kept& kept) { return kept.path == path; });
    }

private:
    struct Kept {
        QString path;
        FileStamp stamp;
        bool rule = false;
        std::shared_ptr<const Book> book;
    };
    // A 17th book pushes out the one longest unasked; whoever still holds that one keeps it alive
    // through the shared pointer.
    static constexpr std::size_t kBooks = 16;
    std::mutex mutex_;
    std::list<Kept> books_;
};

BookCache& Books() {
    static BookCache cache;
    return cache;
}

// The folder part of an entry path with its trailing "/", or "" at the top.
QString FolderPart(const QString& entry) {
    return entry.left(entry.lastIndexOf(QLatin1Char('/')) + 1);
}

// The closing "/" keeps "ch1" from matching the pages of "ch10". The top stays "", which every
// page starts with.
QString InnerPrefix(QString inner) {
    inner.replace(PathSeparator(), QLatin1Char('/'));
    if (!inner.isEmpty() && !inner.endsWith(QLatin1Char('/'))) inner += QLatin1Char('/');
    return inner;
}

} // namespace

bool IsBookName(const QString& name) {
    if (NamedAsBook(name) || IsBookByContent(name)) return true;
    if (!g_anyByContent.load(std::memory_order_acquire)) return false;
    std::lock_guard lock(g_byContentMutex);
    return g_byContent.contains(name);
}

bool IsBookEntry(const QString& folder, const QString& name) {
    if (NamedAsBook(name)) return true;
    const BookKind* kind = MayBeByContent(name);
    return kind && Verdicts().Claimed(JoinPath(folder, name), *kind);
}

bool IsBookByContent(const QString& path) {
    const BookKind* kind = MayBeByContent(path);
    return kind && Verdicts().Claimed(path, *kind);
}

bool TakeAsPdfByContent(const QString& path) {
    FileStamp stamp;
    QFile file;
    if (IsBookName(path) || !StampOf(path, stamp) || !OpenByBytes(path, file) || !LooksLikePdf(file.peek(5)))
        return false;
    std::lock_guard lock(g_byContentMutex);
    g_byContent.insert(path);
    g_anyByContent.store(true, std::memory_order_release);
    return true;
}

std::shared_ptr<const Book> Book::Open(const QString& path) {
    return Books().Get(path);
}

std::shared_ptr<const Book> Book::Current() const {
    FileStamp stamp;
    if (!StampOf(path_, stamp)) return nullptr;
    if (stamp == index_->stamp && MoreFormats() == index_->moreFormats) return shared_from_this();
    return Open(path_);
}

QString Book::PathOf(QString entry) const {
    if (entry.isEmpty()) return path_;
    entry.replace(QLatin1Char('/'), PathSeparator());
    return path_ + PathSeparator() + entry;
}

QString Book::EntryOf(const QString& path) const {
    const qsizetype at = path_.size();
    if (path.size() <= at + 1 || path.at(at) != PathSeparator() || !path.startsWith(path_)) return QString();
    QString entry = path.mid(path_.size() + 1);
    entry.replace(PathSeparator(), QLatin1Char('/'));
    return entry;
}

QStringList Book::PagesIn(const QString& inner) const {
    const QString prefix = InnerPrefix(inner);
    QStringList paths;
    for (const QString& page : Listing().pages)
        if (FolderPart(page) == prefix) paths << PathOf(page);
    return paths;
}

QStringList Book::Chapters(const QString& inner) const {
    const QString prefix = InnerPrefix(inner);
    QStringList chapters;
    QString last;
    for (const QString& page : Listing().pages) {
        if (!page.startsWith(prefix)) continue;
        // With prefix "ch2/" and page "ch2/s/c.jpg" the slash is at 5 and the chapter is "ch2/s".
        // No slash past the prefix means that the page lies directly in inner.
        const qsizetype slash = page.indexOf(QLatin1Char('/'), prefix.size());
        if (slash < 0) continue;
        const QString chapter = page.left(slash);
        // A chapter's pages are one run, so each is met once in a row.
        if (chapter == last) continue;
        last = chapter;
        chapters << PathOf(chapter);
    }
    return chapters;
}

std::optional<QString> Book::FirstChapterWithPages(const QString& inner, int direction) const {
    const QString prefix = InnerPrefix(inner);
    const QStringList& pages = Listing().pages;
    // A chapter and everything in it are one run of pages.
    const auto under = [&prefix](const QString& page) { return page.startsWith(prefix); };
    const auto first = std::find_if(pages.begin(), pages.end(), under);
    if (first == pages.end()) return std::nullopt;
    // The backward search cannot come up empty, since the forward one has already found a match.
    const QString& end = direction > 0 ? *first : *std::find_if(pages.rbegin(), pages.rend(), under);
    QString folder = FolderPart(end);
    // "ch1/sub/" loses its slash; for a top-level page the folder is already "", and PathOf then
    // gives the book itself.
    folder.chop(1);
    return PathOf(folder);
}

bool Book::HoldsFolder(const QString& inner) const {
    const QString prefix = InnerPrefix(inner);
    const QStringList& pages = Listing().pages;
    return std::any_of(pages.begin(), pages.end(),
                       [&](const QString& page) { return page.startsWith(prefix); });
}

std::optional<qint64> Book::Modified(const QString& entry) const {
    const auto found = index_->entries.find(entry);
    // A negative time stands for none kept.
    if (found == index_->entries.end() || found->second.modified < 0) return std::nullopt;
    return found->second.modified;
}

std::optional<BookPlace> FindBook(const QString& path) {
    if (IsBookName(path)) {
        if (std::shared_ptr<const Book> book = Book::Open(path)) return BookPlace{book, {}};
    }
    const QChar separator = PathSeparator();
    for (qsizetype at = path.indexOf(separator, 1); at > 0; at = path.indexOf(separator, at + 1)) {
        const QString head = path.left(at);
        if (!IsBookName(head)) continue;
        std::shared_ptr<const Book> book = Book::Open(head);
        if (!book) continue;
        QString entry = path.mid(at + 1);
        entry.replace(separator, QLatin1Char('/'));
        if (entry.isEmpty()) return std::nullopt;
        return BookPlace{std::move(book), std::move(entry)};
    }
    return std::nullopt;
}

std::optional<BookPlace> FindBookFolder(const QString& path) {
    std::optional<BookPlace> place = FindBook(path);
    // The book itself passes even when it has no pages; only an inner folder must hold some.
    if (place && !place->entry.isEmpty() && !place->book->HoldsFolder(place->entry)) return std::nullopt;
    return place;
}

BookLookups BookLookupCount() {
    return {g_asked.load(std::memory_order_relaxed), g_listed.load(std::memory_order_relaxed)};
}

void ClearArchiveCache(const ArchiveCacheLimits& limits) {
    Books().Clear();
    Verdicts().Clear();
    {
        std::lock_guard lock(g_byContentMutex);
        g_byContent.clear();
        g_anyByContent.store(false, std::memory_order_release);
    }
    ClearStreamCache(limits);
    g_asked.store(0, std::memory_order_relaxed);
    g_listed.store(0, std::memory_order_relaxed);
}

ArchiveCacheUse ArchiveCacheInUse() {
    return StreamCacheInUse();
}

void SettleArchiveReadAhead() {
    SettleStreamCache();
}

void EndArchiveReads() {
    EndStreamReads();
}

ArchiveListing ListArchive(const QString& archive) {
    if (std::shared_ptr<const Book> book = Book::Open(archive)) return book->Listing();
    ArchiveListing listing;
    listing.error = QStringLiteral("not a file that can be read");
    return listing;
}

std::optional<QByteArray> ReadArchiveEntry(const QString& archive, const QString& entry,
                                           qint64 maxBytes) {
    const std::shared_ptr<const Book> book = Book::Open(archive);
    if (!book) return std::nullopt;
    return book->Read(entry, maxBytes);
}

bool IsPagePath(const QString& path) {
    // A TIFF of several pages is named as an image, and is a book.
    if (IsImageName(path)) return !IsBookByContent(path);
    // Only a path that may run through a PDF is looked into.
    if (!path.contains(QLatin1String(".pdf"), Qt::CaseInsensitive) &&
        !g_anyByContent.load(std::memory_order_acquire))
        return false;
    const std::optional<BookPlace> place = FindBook(path);
    return place && place->book->IsNumberedPage(place->entry);
}

void SetBookPassword(const QString& path, const QString& password) {
    SetPdfPassword(path, password);
    Books().Forget(path); // listed anew with it
}

bool IsBookFile(const QString& path) {
    FileStamp stamp;
    return IsBookName(path) && StampOf(path, stamp);
}
