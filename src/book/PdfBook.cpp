#include "book/PdfBook.h"

#include "book/BookIndex.h"
#include "book/FileStamp.h"
#include "book/PdfChild.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>

#ifndef _WIN32
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Time limits of the child's calls. An opening reads the cross-reference
// table and the page tree, a size one page's dictionary: seconds on any
// sound file. A drawing of a heavy page takes longer; past its limit the
// page is taken to be damaged, as is a document the library loops on.
constexpr std::chrono::milliseconds kOpenLimit{4000};
constexpr std::chrono::milliseconds kSizeLimit{2000};
constexpr std::chrono::milliseconds kRenderLimit{20000};

// A document open in the child, and the file it was opened from.
struct OpenPdf {
    QString path;
    FileStamp stamp;
    std::uint32_t id = 0;
    std::uint64_t generation = 0; // the child it lives in
    int pages = 0, claimed = 0;
};

// How a call takes its turn at the child.
enum class Turn {
    AtHand, // only when the child is free; nothing otherwise
    Wait,   // after any urgent call
    Urgent, // a listing: a drawing under way is let go (and made again after)
};

// What every child's documents go by: the passwords typed this run, the
// books a child was ended over, and those whose opening ended one (never
// opened again as they are, by any child: each try would cost the limit).
class Verdicts {
public:
    QString Password(const QString& path) {
        std::lock_guard lock(mutex_);
        return passwords_.value(path);
    }
    void SetPassword(const QString& path, const QString& password) {
        std::lock_guard lock(mutex_);
        passwords_.insert(path, password);
        unopenable_.remove(path);
        broken_.remove(path);
    }
    bool Unopenable(const QString& path, const FileStamp& stamp) {
        std::lock_guard lock(mutex_);
        const auto found = unopenable_.constFind(path);
        return found != unopenable_.cend() && *found == stamp;
    }
    void EndedOpening(const QString& path, const FileStamp& stamp) {
        std::lock_guard lock(mutex_);
        broken_.insert(path);
        unopenable_.insert(path, stamp);
    }
    void Break(const QString& path) {
        std::lock_guard lock(mutex_);
        broken_.insert(path);
    }
    // Asked by the window's status while a page may be drawing: never
    // waits for a child.
    bool Broke(const QString& path) {
        std::lock_guard lock(mutex_);
        return broken_.contains(path);
    }

private:
    std::mutex mutex_; // taken after a child's lock, or alone
    QHash<QString, QString> passwords_;
    QSet<QString> broken_;                 // books a child was ended over
    QHash<QString, FileStamp> unopenable_; // as they were when their opening ended one
};

Verdicts& Judged() {
    static Verdicts* const verdicts = new Verdicts; // used by workers until the end
    return *verdicts;
}

// One child and the documents open in it, the latest first. One lock for
// both: the child answers one call at a time. Listings (walked into from
// the window) go before drawings: a drawing under way is let go for them
// and made again after, so that a listing never waits for a heavy page.
class Documents {
public:
    Documents() {
#ifndef _WIN32
        wanted_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
#endif
    }

    // Runs use on the open document of path (opened when it is not) and
    // the error of opening it; with an error, the document is null. AtHand
    // runs nothing (and returns nothing) while another thread is calling
    // the child.
    template <typename Use>
    auto With(const QString& path, Use use, Turn turn = Turn::Wait)
        -> std::optional<decltype(use(static_cast<const OpenPdf*>(nullptr), PdfOpenError{}))> {
        std::unique_lock lock(mutex_, std::defer_lock);
        if (turn == Turn::AtHand && !lock.try_lock()) return std::nullopt;
        const UrgentTurn urgent(*this, lock, turn == Turn::Urgent);
        if (turn == Turn::Wait) {
            lock.lock();
            turns_.wait(lock, [this] { return urgent_.load() == 0; });
        }
        FileStamp stamp;
        if (!StampOf(path, stamp)) return use(nullptr, PdfOpenError::FileNotFound);
        if (Judged().Unopenable(path, stamp)) return use(nullptr, PdfOpenError::ReaderEnded);
        for (auto it = open_.begin(); it != open_.end(); ++it) {
            if (it->path != path) continue;
            if (it->stamp == stamp && it->generation == child_.Generation()) {
                open_.splice(open_.begin(), open_, it);
                return use(&open_.front(), PdfOpenError::None);
            }
            open_.erase(it);
            break;
        }
        QFile file;
        if (!OpenByBytes(path, file)) return use(nullptr, PdfOpenError::FileNotFound);
        PdfRequest request;
        request.kind = PdfRequestKind::Open;
        request.document = ++nextId_;
        request.password = Judged().Password(path);
        // The child reads the file through its own copy of the descriptor,
        // as it is needed: a book of 10,000 pages opens without reading them.
        const std::optional<PdfAnswer> answer = child_.Call(request, file.handle(), kOpenLimit);
        file.close();
        if (!answer) {
            Judged().EndedOpening(path, stamp);
            return use(nullptr, PdfOpenError::ReaderEnded);
        }
        if (answer->error != PdfOpenError::None) return use(nullptr, answer->error);
        open_.push_front({path, stamp, request.document, child_.Generation(), answer->pages, answer->claimed});
        while (open_.size() > kOpen) open_.pop_back();
        return use(&open_.front(), PdfOpenError::None);
    }

    // A call about an open document: nothing when the child failed it, or
    // (with *interrupted set) when it was let go for an urgent call.
    std::optional<PdfAnswer> Call(const OpenPdf& document, PdfRequest request, std::chrono::milliseconds limit,
                                  int* fd = nullptr, bool* interrupted = nullptr) {
        request.document = document.id;
        bool letGo = false;
        std::optional<PdfAnswer> answer = child_.Call(request, -1, limit, fd, interrupted ? wanted_ : -1, &letGo);
        if (interrupted) *interrupted = letGo;
        if (!answer && !letGo) Judged().Break(document.path);
        return answer;
    }

    // The document of path closed, to be opened again with its new password.
    void Forget(const QString& path) {
        std::unique_lock lock(mutex_, std::defer_lock);
        const UrgentTurn urgent(*this, lock, true);
        open_.remove_if([&](const OpenPdf& pdf) { return pdf.path == path; });
    }

    long ChildPid() {
        std::lock_guard lock(mutex_);
        return child_.Pid();
    }

private:
    // While it lives, drawings wait for this call, and one under way is
    // told to let the child go (the descriptor it watches is readable).
    class UrgentTurn {
    public:
        UrgentTurn(Documents& documents, std::unique_lock<std::mutex>& lock, bool urgent)
            : documents_(documents), urgent_(urgent) {
            if (!urgent_) return;
            documents_.urgent_.fetch_add(1);
#ifndef _WIN32
            const std::uint64_t one = 1;
            static_cast<void>(::write(documents_.wanted_, &one, sizeof(one)));
#endif
            lock.lock();
        }
        ~UrgentTurn() {
            if (!urgent_) return;
            // Still under the lock: the last urgent call takes its sign back.
            if (documents_.urgent_.fetch_sub(1) == 1) {
#ifndef _WIN32
                std::uint64_t count = 0;
                static_cast<void>(::read(documents_.wanted_, &count, sizeof(count)));
#endif
            }
            documents_.turns_.notify_all();
        }
        UrgentTurn(const UrgentTurn&) = delete;
        UrgentTurn& operator=(const UrgentTurn&) = delete;

    private:
        Documents& documents_;
        bool urgent_;
    };

    static constexpr std::size_t kOpen = 2; // as the child keeps them
    std::mutex mutex_;
    std::condition_variable turns_; // an urgent call is done
    std::atomic<int> urgent_{0};    // urgent calls waiting or running
    int wanted_ = -1;               // readable while urgent_ > 0
    PdfChild child_;
    std::list<OpenPdf> open_;
    std::uint32_t nextId_ = 0;
};

// The reader's child: listings, sizes, and the pages as they are read.
Documents& Pdfs() {
    static Documents* const documents = new Documents; // used by workers until the end
    return *documents;
}

// Drawings as small as a thumbnail have children of their own, so that a
// grid of them never keeps the reader's pages waiting, and is drawn on
// more than one core. Processes, not threads of one child: the PDF library
// draws one page at a time in a process, whatever thread asks. Each child
// opens the documents it draws itself.
constexpr int kSmallEdge = 256; // the largest thumbnail's long side
constexpr int kSmallChildren = 3;

bool IsSmall(QSize size) {
    return size.width() <= kSmallEdge && size.height() <= kSmallEdge;
}

Documents& SmallPdfs(int child) {
    static Documents* const documents = new Documents[kSmallChildren]; // used by workers until the end
    return documents[child];
}

// The drawing the child left in shared memory, wrapped without a copy; the
// mapping goes with the last image that shares it.
QImage MapPixels(int fd, QSize size) {
#ifdef _WIN32
    Q_UNUSED(fd);
    Q_UNUSED(size);
    return {};
#else
    const qsizetype bytes = qsizetype(size.width()) * 4 * size.height();
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size != bytes) return {};
    void* pixels = ::mmap(nullptr, std::size_t(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
    if (pixels == MAP_FAILED) return {};
    struct Mapping {
        void* at;
        std::size_t length;
    };
    auto* mapping = new Mapping{pixels, std::size_t(bytes)};
    return QImage(
        static_cast<uchar*>(pixels), size.width(), size.height(), qsizetype(size.width()) * 4,
        QImage::Format_RGB32,
        [](void* info) {
            auto* held = static_cast<Mapping*>(info);
            ::munmap(held->at, held->length);
            delete held;
        },
        mapping);
#endif
}

} // namespace

bool IsPdfName(const QString& name) {
    return name.size() > 4 && name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

bool LooksLikePdf(const QByteArray& head) {
    return head.startsWith("%PDF-");
}

QString PdfPageName(int page, int count) {
    return NumberedPageName(page, count);
}

int PdfPageNumber(const QString& entry, int count) {
    return NumberedPageNumber(entry, count);
}

void ListPdf(const QString& path, BookIndex& index) {
    Pdfs().With(path, [&](const OpenPdf* document, PdfOpenError error) {
        ArchiveListing& listing = index.listing;
        switch (error) {
        case PdfOpenError::None: break;
        case PdfOpenError::IncorrectPassword:
            listing.locked = true;
            listing.error = QStringLiteral("needs a password");
            return 0;
        case PdfOpenError::UnsupportedSecurityScheme:
            listing.error = QStringLiteral("is locked in a way that cannot be opened");
            return 0;
        case PdfOpenError::FileNotFound:
            listing.error = QStringLiteral("cannot be read");
            return 0;
        case PdfOpenError::ReaderEnded:
            listing.error = QStringLiteral("damaged: reading it did not end");
            return 0;
        default:
            listing.error = QStringLiteral("not a PDF, or damaged beyond reading");
            return 0;
        }
        const int count = document->pages;
        if (count < document->claimed) listing.damaged = true;
        listing.pages.reserve(count);
        for (int page = 0; page < count; ++page) {
            const QString name = PdfPageName(page, count);
            listing.pages << name;
            index.entries.emplace(name, BookEntry{page});
        }
        return 0;
    }, Turn::Urgent);
}

namespace {

std::optional<QSize> PageSize(const QString& path, int page, Turn turn) {
    const auto size = Pdfs().With(
        path,
        [&](const OpenPdf* document, PdfOpenError) -> QSize {
            if (!document || page < 0 || page >= document->pages) return {};
            PdfRequest request;
            request.kind = PdfRequestKind::Size;
            request.page = page;
            const std::optional<PdfAnswer> answer = Pdfs().Call(*document, request, kSizeLimit);
            return answer ? answer->points.toSize() : QSize();
        },
        turn);
    if (!size || size->isEmpty()) return std::nullopt;
    return *size;
}

} // namespace

std::optional<QSize> PdfPageSize(const QString& path, int page) {
    return PageSize(path, page, Turn::Wait);
}

std::optional<QSize> PdfPageSizeAtHand(const QString& path, int page) {
    return PageSize(path, page, Turn::AtHand);
}

namespace {

// The page drawn by the child of documents; nothing when turn is AtHand and
// that child is busy.
std::optional<QImage> Draw(Documents& documents, const QString& path, int page, QSize size, Turn turn) {
    // Let go for a listing, it is drawn again once the listing is done.
    for (;;) {
        bool interrupted = false;
        std::optional<QImage> drawn = documents.With(
            path,
            [&](const OpenPdf* document, PdfOpenError) {
                if (!document || page < 0 || page >= document->pages) return QImage();
                PdfRequest request;
                request.kind = PdfRequestKind::Render;
                request.page = page;
                request.width = size.width();
                request.height = size.height();
                int fd = -1;
                const std::optional<PdfAnswer> answer =
                    documents.Call(*document, request, kRenderLimit, &fd, &interrupted);
                QImage pixels;
                if (answer && fd >= 0 && QSize(answer->width, answer->height) == size)
                    pixels = MapPixels(fd, size);
#ifndef _WIN32
                if (fd >= 0) ::close(fd);
#endif
                return pixels;
            },
            turn);
        if (!interrupted) return drawn;
    }
}

} // namespace

QImage RenderPdfPage(const QString& path, int page, QSize size) {
    if (size.isEmpty() || qint64(size.width()) * size.height() > kPdfMaxPageBytes / 4) return {};
    if (!IsSmall(size)) return *Draw(Pdfs(), path, page, size, Turn::Wait);
    // The first small drawings' child that is free, else a turn at one.
    for (int child = 0; child < kSmallChildren; ++child) {
        if (std::optional<QImage> drawn = Draw(SmallPdfs(child), path, page, size, Turn::AtHand))
            return *drawn;
    }
    return *Draw(SmallPdfs(page % kSmallChildren), path, page, size, Turn::Wait);
}

void SetPdfPassword(const QString& path, const QString& password) {
    Judged().SetPassword(path, password);
    Pdfs().Forget(path);
    for (int child = 0; child < kSmallChildren; ++child) SmallPdfs(child).Forget(path);
}

bool PdfEndedItsReader(const QString& path) {
    return Judged().Broke(path);
}

long PdfReaderProcess() {
    return Pdfs().ChildPid();
}

bool PdfBook::ClaimsContent(QIODevice& file) {
    return LooksLikePdf(file.peek(5));
}

std::shared_ptr<const Book> PdfBook::List(const QString& path, QFile*, std::shared_ptr<BookIndex> index) {
    ListPdf(path, *index);
    return std::make_shared<const PdfBook>(path, std::move(index));
}

int PdfBook::PageNumber(const QString& entry) const {
    const auto found = Index().entries.find(entry);
    return found == Index().entries.end() ? -1 : found->second.order;
}

bool PdfBook::FetchPage(const QString& entry, bool atHand, PageSink& sink) const {
    const int page = PageNumber(entry);
    const std::optional<QSize> full = atHand ? PdfPageSizeAtHand(Path(), page) : PdfPageSize(Path(), page);
    return full && sink.Drawn(*full, [this, page](QSize size) { return RenderPdfPage(Path(), page, size); });
}

bool PdfBook::Fetch(const QString& entry, qint64, PageSink& sink) const {
    return FetchPage(entry, false, sink);
}

bool PdfBook::FetchAtHand(const QString& entry, qint64, PageSink& sink) const {
    return FetchPage(entry, true, sink);
}

const char* PdfBook::LockedNote() const {
    return QT_TRANSLATE_NOOP("Viewer", "needs a password: open it again to type it");
}

bool PdfBook::BrokeItsReader() const {
    return PdfEndedItsReader(Path());
}

const char* PdfBook::CopyRefusal() const {
    return QT_TRANSLATE_NOOP("Viewer", "A page of a PDF is not a file: it cannot be moved or copied on its "
                                       "own. Move the whole book instead.");
}
