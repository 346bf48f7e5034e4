#include "book/PdfBook.h"

#include "book/BookIndex.h"
#include "book/FileStamp.h"
#include "book/PdfModule.h"

#include "common/Modules.h"

#include <QFile>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <list>
#include <memory>
#include <mutex>

namespace {

// An open document and the file it reads as it goes.
struct OpenPdf {
    QString path;
    FileStamp stamp;
    std::unique_ptr<QFile> file;
    std::unique_ptr<PdfDocument> document;
};

const FolvanePdfModule* Module() {
    static const FolvanePdfModule* const module = [] {
        using Table = const FolvanePdfModule* (*)();
        const auto table = reinterpret_cast<Table>(LoadModuleSymbol("folvane_pdf", kPdfModuleSymbol));
        if (!table) qWarning("folvane: the PDF module is missing: PDF books cannot be read");
        return table ? table() : nullptr;
    }();
    return module;
}

// The documents open, the latest first, and the passwords typed this run.
// One lock for both: the PDF library is not to be entered by two threads.
class Documents {
public:
    // Runs use on the open document of path (opened when it is not) and
    // the error of opening it; with an error, the document is null. Without
    // wait, nothing is run (and nothing returned) while another thread is in
    // the library.
    template <typename Use>
    auto With(const QString& path, Use use, bool wait = true) -> std::optional<decltype(use(nullptr, PdfOpenError{}))> {
        std::unique_lock lock(mutex_, std::defer_lock);
        if (!wait && !lock.try_lock()) return std::nullopt;
        if (wait) lock.lock();
        FileStamp stamp;
        if (!StampOf(path, stamp)) return use(nullptr, PdfOpenError::FileNotFound);
        for (auto it = open_.begin(); it != open_.end(); ++it) {
            if (it->path != path) continue;
            if (it->stamp == stamp) {
                open_.splice(open_.begin(), open_, it);
                return use(open_.front().document.get(), PdfOpenError::None);
            }
            open_.erase(it);
            break;
        }
        const FolvanePdfModule* module = Module();
        if (!module) return use(nullptr, PdfOpenError::Unknown);
        OpenPdf opened{path, stamp, std::make_unique<QFile>(), nullptr};
        if (!OpenByBytes(path, *opened.file)) return use(nullptr, PdfOpenError::FileNotFound);
        // Read from the file as it is needed: a book of 10,000 pages opens
        // without reading them.
        PdfOpenError error = PdfOpenError::Unknown;
        opened.document = module->open(opened.file.get(), passwords_.value(path), &error);
        if (!opened.document) return use(nullptr, error == PdfOpenError::None ? PdfOpenError::Unknown : error);
        open_.push_front(std::move(opened));
        while (open_.size() > kOpen) open_.pop_back();
        return use(open_.front().document.get(), PdfOpenError::None);
    }

    void SetPassword(const QString& path, const QString& password) {
        std::lock_guard lock(mutex_);
        passwords_.insert(path, password);
        open_.remove_if([&](const OpenPdf& pdf) { return pdf.path == path; });
    }

private:
    static constexpr std::size_t kOpen = 2;
    std::mutex mutex_;
    std::list<OpenPdf> open_;
    QHash<QString, QString> passwords_;
};

Documents& Pdfs() {
    static Documents* const documents = new Documents; // used by workers until the end
    return *documents;
}

// A page leaves what it does not paint transparent: paper is white.
// Composited in place, row by row on this thread (Qt's own conversions of
// large pictures go to its thread pool), then read as RGB32.
void OnWhite(QImage& image) {
    const bool premultiplied = image.format() == QImage::Format_ARGB32_Premultiplied;
    if (!premultiplied && image.format() != QImage::Format_ARGB32) {
        QImage paper(image.size(), QImage::Format_RGB32);
        paper.fill(Qt::white);
        QPainter(&paper).drawImage(0, 0, image);
        image = std::move(paper);
        return;
    }
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const quint32 p = row[x];
            const quint32 alpha = p >> 24;
            if (alpha == 255) continue;
            const quint32 clear = 255 - alpha;
            quint32 out = 0xff000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const quint32 c = (p >> shift) & 0xff;
                // Premultiplied: the colour plus white's share of what shows
                // through; straight: weighed by its alpha first.
                const quint32 v = premultiplied ? c + clear : (c * alpha + 255 * clear + 127) / 255;
                out |= std::min<quint32>(v, 255) << shift;
            }
            row[x] = out;
        }
    }
    image.reinterpretAsFormat(QImage::Format_RGB32);
}

bool HasPage(const PdfDocument& document, int page) {
    const QSizeF size = document.PagePointSize(page);
    return size.width() > 0 && size.height() > 0;
}

// The pages there are: a count the document claims beyond its last page
// is cut back to it (found in a few looks, never page by page).
int Pages(const PdfDocument& document) {
    const int claimed = std::max(0, document.PageCount());
    if (claimed == 0 || HasPage(document, claimed - 1)) return claimed;
    int there = 0, past = claimed - 1; // page there-1 exists (or none), page past does not
    if (!HasPage(document, 0)) return 0;
    there = 1;
    while (there < past) {
        const int middle = there + (past - there) / 2;
        if (HasPage(document, middle)) there = middle + 1;
        else past = middle;
    }
    return there;
}

int Digits(int count) {
    int digits = 1;
    for (int n = count; n >= 10; n /= 10) ++digits;
    return std::max(3, digits);
}

} // namespace

bool IsPdfName(const QString& name) {
    return name.size() > 4 && name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

bool LooksLikePdf(const QByteArray& head) {
    return head.startsWith("%PDF-");
}

QString PdfPageName(int page, int count) {
    return QLatin1Char('p') + QString::number(page + 1).rightJustified(Digits(count), QLatin1Char('0'));
}

int PdfPageNumber(const QString& entry, int count) {
    if (entry.size() != Digits(count) + 1 || !entry.startsWith(QLatin1Char('p'))) return -1;
    bool number = false;
    const int page = entry.mid(1).toInt(&number) - 1;
    return number && page >= 0 && page < count ? page : -1;
}

void ListPdf(const QString& path, BookIndex& index) {
    index.pdf = true;
    Pdfs().With(path, [&](PdfDocument* document, PdfOpenError error) {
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
        default:
            listing.error = QStringLiteral("not a PDF, or damaged beyond reading");
            return 0;
        }
        const int count = Pages(*document);
        if (count < document->PageCount()) listing.damaged = true;
        listing.pages.reserve(count);
        for (int page = 0; page < count; ++page) {
            const QString name = PdfPageName(page, count);
            listing.pages << name;
            index.entries.emplace(name, BookEntry{page});
        }
        return 0;
    });
}

namespace {

std::optional<QSize> PageSize(const QString& path, int page, bool wait) {
    const auto size = Pdfs().With(
        path,
        [&](PdfDocument* document, PdfOpenError) -> QSize {
            if (!document || page < 0 || page >= document->PageCount()) return {};
            return document->PagePointSize(page).toSize();
        },
        wait);
    if (!size || size->isEmpty()) return std::nullopt;
    return *size;
}

} // namespace

std::optional<QSize> PdfPageSize(const QString& path, int page) {
    return PageSize(path, page, true);
}

std::optional<QSize> PdfPageSizeAtHand(const QString& path, int page) {
    return PageSize(path, page, false);
}

QImage RenderPdfPage(const QString& path, int page, QSize size) {
    if (size.isEmpty()) return {};
    return *Pdfs().With(path, [&](PdfDocument* document, PdfOpenError) { // waits: always a result
        if (!document || page < 0 || page >= document->PageCount()) return QImage();
        QImage drawn = document->Render(page, size);
        if (drawn.size() != size) return QImage();
        OnWhite(drawn);
        return drawn;
    });
}

void SetPdfPassword(const QString& path, const QString& password) {
    Pdfs().SetPassword(path, password);
}
