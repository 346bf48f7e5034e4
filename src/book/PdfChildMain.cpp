// The PDF child: the only program that links the PDF library. It reads
// requests from the socket its parent gave it as descriptor 3 and answers
// each in turn; it ends when the parent does, when the socket closes, or on
// the first packet it cannot read.
#include "book/PdfMessages.h"
#include "book/PdfSocket.h"
#include "common/ThreadPriority.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <list>
#include <memory>
#include <thread>

#include <poll.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define FOLVANE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define FOLVANE_SANITIZED 1
#endif
#endif

namespace {

constexpr int kSocket = 3;

struct Document {
    std::uint32_t id = 0;
    QFile file;
    QPdfDocument pdf;
};

// The document's pages there are: a count it claims beyond its last page
// is cut back to it (found in a few looks, never page by page).
int PagesThere(const QPdfDocument& pdf) {
    const auto has = [&pdf](int page) {
        const QSizeF size = pdf.pagePointSize(page);
        return size.width() > 0 && size.height() > 0;
    };
    const int claimed = std::max(0, pdf.pageCount());
    if (claimed == 0 || has(claimed - 1)) return claimed;
    if (!has(0)) return 0;
    int there = 1, past = claimed - 1; // page there-1 exists, page past does not
    while (there < past) {
        const int middle = there + (past - there) / 2;
        if (has(middle)) there = middle + 1;
        else past = middle;
    }
    return there;
}

// A page leaves what it does not paint transparent: paper is white.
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
                const quint32 v = premultiplied ? c + clear : (c * alpha + 255 * clear + 127) / 255;
                out |= std::min<quint32>(v, 255) << shift;
            }
            row[x] = out;
        }
    }
    image.reinterpretAsFormat(QImage::Format_RGB32);
}

// Writes image's rows into fd from row top on; false when they cannot be.
bool WriteRows(int fd, const QImage& image, int top) {
    const qsizetype row = qsizetype(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y) {
        const char* bytes = reinterpret_cast<const char*>(image.constScanLine(y));
        qsizetype done = 0;
        while (done < row) {
            const ssize_t wrote =
                pwrite(fd, bytes + done, std::size_t(row - done), off_t(row) * (top + y) + done);
            if (wrote <= 0) return false;
            done += wrote;
        }
    }
    return true;
}

// The largest drawing made at once: a larger page is drawn band by band
// straight into the shared memory, so that the child never holds it twice.
constexpr qint64 kBandBytes = qint64(64) << 20;

// The page drawn at size on white into shared memory, its rows packed; -1
// when it cannot be made.
int DrawShared(QPdfDocument& pdf, int page, QSize size) {
    const qsizetype row = qsizetype(size.width()) * 4;
    const int fd = memfd_create("folvane-page", MFD_CLOEXEC);
    if (fd < 0) return -1;
    bool drawn = ftruncate(fd, off_t(row) * size.height()) == 0;
    const int band = int(std::clamp<qint64>(kBandBytes / row, 1, size.height()));
    // Paths unsmoothed: a rule thinner than a pixel is one dark row, as a
    // print of it is, not a pale smear over two. Text and pictures keep their
    // smoothing; the edges of filled shapes lose theirs.
    QPdfDocumentRenderOptions options;
    options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::PathAliased);
    for (int top = 0; drawn && top < size.height(); top += band) {
        const int rows = std::min(band, size.height() - top);
        QImage part;
        if (rows == size.height()) {
            part = pdf.render(page, size, options);
        } else {
            options.setScaledSize(size);
            options.setScaledClipRect(QRect(0, top, size.width(), rows));
            part = pdf.render(page, QSize(size.width(), rows), options);
        }
        drawn = part.size() == QSize(size.width(), rows);
        if (drawn) {
            OnWhite(part);
            drawn = WriteRows(fd, part, top);
        }
    }
    if (!drawn) {
        close(fd);
        return -1;
    }
    return fd;
}

PdfOpenError OpenError(const QPdfDocument& pdf) {
    switch (pdf.error()) {
    case QPdfDocument::Error::None:
        return pdf.status() == QPdfDocument::Status::Ready ? PdfOpenError::None : PdfOpenError::Unknown;
    case QPdfDocument::Error::FileNotFound: return PdfOpenError::FileNotFound;
    case QPdfDocument::Error::IncorrectPassword: return PdfOpenError::IncorrectPassword;
    case QPdfDocument::Error::UnsupportedSecurityScheme: return PdfOpenError::UnsupportedSecurityScheme;
    default: return PdfOpenError::Unknown;
    }
}

bool Answer(const PdfAnswer& answer, int fd = -1) {
    const bool sent = SendPacket(kSocket, EncodeAnswer(answer), fd);
    if (fd >= 0) close(fd);
    return sent;
}

} // namespace

namespace {
int Serve(int argc, char* argv[]);
} // namespace

int main(int argc, char* argv[]) {
    // Its drawings, like the viewer's decodes, yield to the viewer's window
    // when every core is busy; the threads made from here on inherit it.
    RunBelowTheWindow(::getppid());
    // Gone with the viewer, whatever ends it, even while the library loops:
    // the viewer's end of the socket closing is watched on a thread of its
    // own. (A parent-death signal would come when the viewer's thread that
    // started the child ends, not the viewer.) Its wait lasts as long as the
    // process, which _exit ends without joining it.
    const std::thread watch([] {
        pollfd hung{kSocket, POLLRDHUP, 0};
        while (poll(&hung, 1, -1) < 0 && errno == EINTR) {
        }
        _exit(0);
    });
    _exit(Serve(argc, argv));
}

namespace {

int Serve(int argc, char* argv[]) {
#ifndef FOLVANE_SANITIZED
    // What the child may map: a page at the decode budget in shared memory,
    // a band of its drawing, the libraries and the document beside. Not
    // under a sanitizer, whose shadow memory takes terabytes of address
    // space.
    constexpr rlim_t kAddressSpace = rlim_t(2560) << 20;
    const rlimit most{kAddressSpace, kAddressSpace};
    setrlimit(RLIMIT_AS, &most);
#endif
    QCoreApplication app(argc, argv);
    std::list<std::unique_ptr<Document>> open; // the latest first, two at most

    for (;;) {
        int fd = -1;
        const std::optional<QByteArray> packet = ReceivePacket(kSocket, &fd);
        if (!packet) return 0;
        const std::optional<PdfRequest> request = DecodeRequest(*packet);
        if (!request || (request->kind == PdfRequestKind::Open) != (fd >= 0)) return 2;

        PdfAnswer answer;
        answer.kind = request->kind;
        answer.document = request->document;
        if (request->kind == PdfRequestKind::Open) {
            open.remove_if([&](const std::unique_ptr<Document>& d) { return d->id == request->document; });
            auto document = std::make_unique<Document>();
            document->id = request->document;
            if (!document->file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
                close(fd);
                answer.error = PdfOpenError::FileNotFound;
            } else {
                document->pdf.setPassword(request->password);
                document->pdf.load(&document->file);
                answer.error = OpenError(document->pdf);
            }
            if (answer.error == PdfOpenError::None) {
                answer.claimed = std::max(0, document->pdf.pageCount());
                answer.pages = PagesThere(document->pdf);
                open.push_front(std::move(document));
                while (open.size() > 2) open.pop_back();
            }
            if (!Answer(answer)) return 0;
            continue;
        }
        const auto found = std::find_if(open.begin(), open.end(),
                                        [&](const std::unique_ptr<Document>& d) { return d->id == request->document; });
        QPdfDocument* pdf = found == open.end() ? nullptr : &(*found)->pdf;
        const bool there = pdf && request->page < pdf->pageCount();
        if (request->kind == PdfRequestKind::Size) {
            if (there) {
                const QSizeF points = pdf->pagePointSize(request->page);
                if (points.width() > 0 && points.height() > 0 && std::isfinite(points.width()) &&
                    std::isfinite(points.height()))
                    answer.points = points;
            }
            if (!Answer(answer)) return 0;
            continue;
        }
        const QSize size(request->width, request->height);
        int pixels = -1;
        if (there) pixels = DrawShared(*pdf, request->page, size);
        if (pixels >= 0) {
            answer.width = size.width();
            answer.height = size.height();
        }
        if (!Answer(answer, pixels)) return 0;
    }
}

} // namespace
