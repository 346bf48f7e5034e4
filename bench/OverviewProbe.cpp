// The Page Overview of a 1,000-page folder of A4 scans (JPEG, 300 dpi),
// opened at page 500 in a 1280x900 window: how long until the grid is on
// screen, and until every thumbnail in view is in, with an empty cache
// (cold) and with the thumbnails kept by the first opening (cached).
// Prints the medians of several runs, for pages scanned at 300 dpi (noisy,
// about 3.7 MB each) and at 150 dpi (about 1 MB). Run by hand:
//   build/bench/folvane_overview_probe [runs]
#include "ScanPage.h"

#include "app/Thumbnailer.h"
#include "ui/PageOverview.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPages = 1000;
constexpr int kDistinct = 20; // the other pages are links to these

struct Opening {
    double shownMs, visibleInMs;
    int visible;
};

Opening Open(const QStringList& pages, const QString& cache) {
    Thumbnailer thumbnails;
    thumbnails.SetCacheRoots(cache + "/thumbnails", cache + "/own");
    QElapsedTimer clock;
    clock.start();
    PageOverviewDlg dialog(pages, kPages / 2, thumbnails);
    dialog.resize(1280, 900);
    dialog.show();
    dialog.Grid().viewport()->repaint();
    QApplication::processEvents();
    Opening opening{clock.nsecsElapsed() / 1e6, 0, 0};
    ThumbGrid& grid = dialog.Grid();
    std::vector<QString> inView;
    for (int i = 0; i < kPages; ++i) {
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

void Measure(const QStringList& pages, const QString& cacheBase, int runs, const QString& what) {
    std::vector<double> shown, cold, cached;
    int visible = 0;
    for (int run = 0; run < runs; ++run) {
        const QString cache = cacheBase + QString::number(run);
        const Opening first = Open(pages, cache);
        const Opening again = Open(pages, cache);
        shown.push_back(first.shownMs);
        cold.push_back(first.visibleInMs);
        cached.push_back(again.visibleInMs);
        visible = first.visible;
    }
    std::printf("%s: %d pages, %d thumbnails in view, %d runs (medians):\n", qPrintable(what),
                kPages, visible, runs);
    std::printf("  grid on screen           %7.1f ms\n", Median(shown));
    std::printf("  all in view in, cold     %7.1f ms\n", Median(cold));
    std::printf("  all in view in, cached   %7.1f ms\n", Median(cached));
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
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
        Measure(pages, dir.filePath(QString("cache%1-").arg(dpi)), runs,
                QString("A4 at %1 dpi, %2 KB a page").arg(dpi).arg(QFileInfo(pages[0]).size() / 1024));
    }
    return 0;
}
