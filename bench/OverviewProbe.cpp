// The Page Overview of a 1,000-page folder of A4 scans (JPEG, 300 dpi),
// opened at page 500 in a 1280x900 window: how long until the grid is on
// screen, and until every thumbnail in view is in, with an empty cache
// (cold) and with the thumbnails kept by the first opening (cached).
// Prints the medians of several runs, for pages scanned at 300 dpi (noisy,
// about 3.7 MB each) and at 150 dpi (about 1 MB); and the same for a PDF
// of 300 such scans at 300 dpi, opened at page 150, whose first opening of
// the run (the drawing processes not yet started) is printed apart. Run by
// hand:
//   build/bench/folvane_overview_probe [runs] [folder|pdf]
#include "ScanPage.h"

#include "support/PdfMaker.h"

#include "app/Thumbnailer.h"
#include "book/Book.h"
#include "ui/PageOverview.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPages = 1000;
constexpr int kPdfPages = 300;
constexpr int kDistinct = 20; // the other pages are links to these

struct Opening {
    double shownMs, visibleInMs;
    int visible;
};

// book: the book the pages are in, null for a folder's files.
Opening Open(const QStringList& pages, const std::shared_ptr<const Book>& book, const QString& cache) {
    Thumbnailer thumbnails;
    thumbnails.SetCacheRoots(cache + "/thumbnails", cache + "/own");
    thumbnails.SetBook(book);
    QElapsedTimer clock;
    clock.start();
    PageOverviewDlg dialog(pages, int(pages.size()) / 2, thumbnails);
    dialog.resize(1280, 900);
    dialog.show();
    dialog.Grid().viewport()->repaint();
    QApplication::processEvents();
    Opening opening{clock.nsecsElapsed() / 1e6, 0, 0};
    ThumbGrid& grid = dialog.Grid();
    std::vector<QString> inView;
    for (int i = 0; i < pages.size(); ++i) {
        if (grid.viewport()->rect().intersects(grid.CellRect(i))) inView.push_back(pages[i]);
    }
    opening.visible = int(inView.size());
    const auto allIn = [&] {
        return std::all_of(inView.begin(), inView.end(), [&](const QString& page) {
            return thumbnails.StateOf(page) != Thumbnailer::State::Waiting;
        });
    };
    while (!allIn()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    grid.viewport()->repaint();
    opening.visibleInMs = clock.nsecsElapsed() / 1e6;
    // What is still being made for the screens around finishes before the
    // next run starts.
    while (thumbnails.Busy()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return opening;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

void Measure(const QStringList& pages, const std::shared_ptr<const Book>& book, const QString& cacheBase,
             int runs, const QString& what) {
    std::vector<double> shown, cold, cached;
    int visible = 0;
    double firstCold = 0;
    for (int run = 0; run < runs; ++run) {
        const QString cache = cacheBase + QString::number(run);
        const Opening first = Open(pages, book, cache);
        const Opening again = Open(pages, book, cache);
        shown.push_back(first.shownMs);
        cold.push_back(first.visibleInMs);
        cached.push_back(again.visibleInMs);
        visible = first.visible;
        if (run == 0) firstCold = first.visibleInMs;
    }
    std::printf("%s: %d pages, %d thumbnails in view, %d runs (medians):\n", qPrintable(what),
                int(pages.size()), visible, runs);
    std::printf("  grid on screen           %7.1f ms\n", Median(shown));
    std::printf("  all in view in, cold     %7.1f ms\n", Median(cold));
    std::printf("  all in view in, cached   %7.1f ms\n", Median(cached));
    if (book) std::printf("  first opening, cold      %7.1f ms\n", firstCold);
}

// A PDF of scanned pages: each its own picture (the scans cycle, each page
// marked with its number), written as the PDF writer stores pictures.
void MeasurePdf(const QTemporaryDir& dir, int runs) {
    const QString path = dir.filePath("scans.pdf");
    std::vector<QImage> scans;
    for (int i = 0; i < kDistinct; ++i) scans.push_back(ScanPage(i));
    const bool written = MakePdf(path, kPdfPages, [&scans](int i) {
        PdfPageSpec spec;
        spec.picture = scans[std::size_t(i % kDistinct)].copy();
        QPainter mark(&spec.picture);
        mark.setFont(QFont(QString(), 60));
        mark.drawText(100, 3450, QString::number(i + 1));
        return spec;
    });
    if (!written) {
        std::fprintf(stderr, "the PDF was not written\n");
        return;
    }
    // Listed first, as the reader lists a book it opens: its drawing
    // process is running when the overview opens.
    const std::shared_ptr<const Book> book = Book::Open(path);
    if (!book || book->Listing().pages.size() != kPdfPages) {
        std::fprintf(stderr, "the PDF was not listed\n");
        return;
    }
    QStringList pages;
    for (const QString& entry : book->Listing().pages) pages << book->PathOf(entry);
    const qint64 pageKb = QFileInfo(path).size() / 1024 / kPdfPages;
    Measure(pages, book, dir.filePath("cache-pdf-"), runs,
            QString("PDF of A4 scans at 300 dpi, %1 KB a page").arg(pageKb));
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const QString mode = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QTemporaryDir dir;
    if (mode != QLatin1String("folder")) MeasurePdf(dir, runs);
    if (mode == QLatin1String("pdf")) return 0;
    for (const int dpi : {300, 150}) {
        const QString folder = dir.filePath(QString("book%1").arg(dpi));
        QDir().mkpath(folder);
        QStringList pages;
        for (int i = 0; i < kPages; ++i) {
            const QString name = QString("p%1").arg(i + 1, 4, 10, QLatin1Char('0'));
            if (i < kDistinct) {
                pages << (dpi == 300 ? SaveScanPage(i, folder, name, "jpg") : folder + "/" + name + ".jpg");
                if (dpi != 300) ScanPage(i).scaled(1240, 1754, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(pages.last(), "JPEG", 85);
            } else {
                pages << folder + "/" + name + ".jpg";
                QFile::link(pages[i % kDistinct], pages.last()); // a symbolic link: its own URI
            }
        }
        Measure(pages, nullptr, dir.filePath(QString("cache%1-").arg(dpi)), runs,
                QString("A4 at %1 dpi, %2 KB a page").arg(dpi).arg(QFileInfo(pages[0]).size() / 1024));
    }
    return 0;
}
