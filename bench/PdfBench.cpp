// PDF books: a 300-page book of scanned pages (one 200-dpi JPEG a page,
// made with img2pdf as scanning programs make them) opened and a page drawn
// at 1920 wide the way the reading draws it, beside QPdfDocument::render
// alone on a document held open; and how sharp vector text comes out
// beside poppler's pdftoppm at the same width (the detail ratio: summed
// gradient, ours over pdftoppm's; 1 is as sharp).
#include "book/Book.h"
#include "book/PdfBook.h"
#include "render/Image.h"

#include "ScanPage.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The benchmarks share one temporary folder and one scanned book, both made on first use and kept
// for the run. Those that need the book ask for it before their timed loop, which keeps its making
// out of the figures, and skip themselves when the path comes back empty. The text comparison
// needs no scanned book: it writes its own one-page PDF into the same folder.
constexpr int kPages = 300;
constexpr int kDistinct = 10; // the other pages repeat these
constexpr int kWidth = 1920;

const QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

// The scanned book, or empty when img2pdf is missing.
const QString& ScannedBook() {
    // Runs once, and its result is kept even when it is empty, so a failure is not tried again by
    // the next benchmark.
    static const QString book = []() -> QString {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("img2pdf"));
        if (tool.isEmpty()) {
            std::fprintf(stderr, "img2pdf is not installed: no scanned PDF to read\n");
            return {};
        }
        QStringList pages;
        for (int i = 0; i < kDistinct; ++i) {
            const QString page = Folder().filePath(QStringLiteral("scan%1.jpg").arg(i));
            // A4 at 200 dpi: 8.27 by 11.69 inches come to 1654 by 2339 pixels.
            ScanPage(i).scaled(1654, 2339, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(page, "JPEG", 92);
            pages << page;
        }
        QStringList args;
        // Page i shows scan i % 10, so page index 237 repeats scan 7 and only ten pictures have to
        // be made.
        for (int i = 0; i < kPages; ++i) args << pages[i % kDistinct];
        const QString out = Folder().filePath(QStringLiteral("book.pdf"));
        args << QStringLiteral("-o") << out;
        // A run of img2pdf that fails to start, crashes or returns an error also gives the empty
        // path.
        return QProcess::execute(tool, args) == 0 ? out : QString();
    }();
    return book;
}

void BM_PdfOpen300(benchmark::State& state) {
    if (ScannedBook().isEmpty()) return state.SkipWithError("img2pdf is not installed");
    for (auto _ : state) {
        // Together with the password call below, this makes each iteration open and list the book
        // afresh instead of finding the previous one's work. Both calls are inside the timing.
        ClearArchiveCache();
        SetBookPassword(ScannedBook(), QString()); // closes the open document
        const std::shared_ptr<const Book> book = Book::Open(ScannedBook());
        if (book->Listing().pages.size() != kPages) state.SkipWithError("not all pages listed");
    }
}

// A page drawn as the reading draws it, at the width of the fit.
void BM_PdfPageAt1920(benchmark::State& state) {
    if (ScannedBook().isEmpty()) return state.SkipWithError("img2pdf is not installed");
    // The height bound is so large that the width decides: a full size of 1654 by 2339 becomes
    // 1920 by 2715.
    const auto draw = [](QSize full) { return full.scaled(kWidth, 1 << 20, Qt::KeepAspectRatio); };
    int page = 0;
    for (auto _ : state) {
        Image image;
        // Each iteration takes the next page, going back to the first after 300, so the same page
        // is not drawn twice in a row.
        const QString path = ScannedBook() + QStringLiteral("/") + PdfPageName(page++ % kPages, kPages);
        if (!image.Load(ResolvePage(path), nullptr, {}, nullptr, draw) || image.Width() != kWidth)
            state.SkipWithError("not drawn");
    }
}

void BM_QPdfRenderAt1920(benchmark::State& state) {
    if (ScannedBook().isEmpty()) return state.SkipWithError("img2pdf is not installed");
    QPdfDocument document;
    document.load(ScannedBook());
    const QSizeF points = document.pagePointSize(0);
    // The first page's shape serves for all, as the scans are of equal size. A page of 595 by 842
    // points would give 1920 by 2717.
    const QSize size(kWidth, int(points.height() * kWidth / points.width()));
    int page = 0;
    for (auto _ : state) benchmark::DoNotOptimize(document.render(page++ % kPages, size));
}

// Sums each pixel's difference from its left and upper neighbours, so both loops start at 1: a
// pixel of 200 beside 180 and below 210 adds 30. The sum is not divided by the area, so only
// pictures of the same size compare fairly.
double Detail(const QImage& image) {
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int y = 1; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        const uchar* above = grey.constScanLine(y - 1);
        for (int x = 1; x < grey.width(); ++x)
            sum += std::abs(row[x] - row[x - 1]) + std::abs(row[x] - above[x]);
    }
    return sum;
}

// Vector text at 1280 wide: ours beside pdftoppm's.
void BM_PdfTextDetailVsPdftoppm(benchmark::State& state) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (tool.isEmpty()) return state.SkipWithError("pdftoppm (poppler-utils) is not installed");
    const QString pdf = Folder().filePath(QStringLiteral("text.pdf"));
    {
        // The inner scope ends the painter and then the writer, which completes the PDF before
        // anything reads it.
        QPdfWriter writer(pdf);
        // At 72 dpi a unit is a point, so the font is 10 points high and the last of the 70 lines
        // sits at 30 + 69 * 11 = 789, within A4's 842.
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPixelSize(10);
        painter.setFont(font);
        for (int line = 0; line < 70; ++line)
            painter.drawText(30, 30 + line * 11,
                             QStringLiteral("%1 The quick brown fox jumps over the lazy dog, 0123456789.").arg(line));
    }
    double ratio = 0;
    for (auto _ : state) {
        ClearArchiveCache();
        Image ours;
        ours.Load(ResolvePage(pdf + QStringLiteral("/p001")), nullptr, {}, nullptr,
                  [](QSize full) { return full.scaled(1280, 1 << 20, Qt::KeepAspectRatio); });
        const QString prefix = Folder().filePath(QStringLiteral("poppler"));
        // A height of -1 keeps the page's shape, and -singlefile leaves the page number out of the
        // name, giving the poppler.png read below. The call waits for the program to end.
        QProcess::execute(tool, {QStringLiteral("-png"), QStringLiteral("-scale-to-x"), QStringLiteral("1280"),
                                 QStringLiteral("-scale-to-y"), QStringLiteral("-1"), QStringLiteral("-singlefile"),
                                 pdf, prefix});
        const QImage theirs(prefix + QStringLiteral(".png"));
        if (theirs.isNull() || ours.Pixels().isNull()) return state.SkipWithError("nothing drawn");
        ratio = Detail(ours.Pixels()) / Detail(theirs);
        if (qEnvironmentVariableIsSet("FOLVANE_KEEP_DETAIL")) {
            ours.Pixels().save(QStringLiteral("/tmp/ours.png"));
            theirs.save(QStringLiteral("/tmp/theirs.png"));
        }
        // Both widths are reported so that a ratio taken from unequal pictures shows.
        state.counters["our_width"] = ours.Width();
        state.counters["their_width"] = theirs.width();
    }
    state.counters["detail_ratio"] = ratio;
}

} // namespace

BENCHMARK(BM_PdfOpen300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfPageAt1920)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPdfRenderAt1920)->Unit(benchmark::kMillisecond);
// One pass is enough: the result is the ratio, not the time.
BENCHMARK(BM_PdfTextDetailVsPdftoppm)->Unit(benchmark::kMillisecond)->Iterations(1);
