// Times every paint while the strip scrolls through a folder of A4 scans
// fitted to a 1920x1080 window, in three ways of reading: the step auto
// slider, Down key presses, and Page Down with smooth scrolling. Input comes
// at the pace a reader gives it, so the prefetch worker has the time it has
// in the window. Prints the maximum and the 99th percentile of each, and the
// time of one decode + fit of a page for comparison.
//
//   folvane_reading_paints [PAGES] [FORMAT]   (default 30 jpg; also webp,
//                                             avif, jxl, png)
#include "app/Commands.h"
#include "app/Dialogs.h"
#include "app/Reader.h"
#include "app/ViewHost.h"
#include "app/Viewer.h"
#include "common/SettingsPath.h"
#include "render/Image.h"
#include "render/Scaling.h"

#include "ScanPage.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A window that paints at every repaint and records how long each took.
class TimedHost : public ViewHost {
public:
    Viewer* viewer = nullptr;
    QImage canvas{1920, 1080, QImage::Format_RGB32};
    std::vector<double> paintsMs;

    // A frame is timed from the input that asked for it, so that what the
    // input's handling prepared counts with the paint that draws it.
    Clock::time_point frameStart = Clock::now();
    void Begin() { frameStart = Clock::now(); }
    void Repaint() override {
        {
            QPainter painter(&canvas);
            viewer->Paint(painter, canvas.size());
        }
        const auto end = Clock::now();
        paintsMs.push_back(std::chrono::duration<double, std::milli>(end - frameStart).count());
        frameStart = end;
    }
    QSize ClientSize() const override { return canvas.size(); }
    void PaintSoon() override {} // this bench paints at each input
    void SetStatusText(StatusPane, const QString&) override {}
    void StartSliderTimer(int ms) override { intervalMs = ms; }
    void StopSliderTimer() override {}
    void ToggleFullScreen() override {}
    void SetQuickTargetText(int, const QString&) override {}
    void SetShownFolder(const QString&) override {}
    void RecordOpening(const QString&) override {}
    void ShowSearchProgress(const QString&) override {}
    int intervalMs = 0;
};

class NoDialogs : public Dialogs {
public:
    void Message(const QString&) override {}
    QString ChooseFolder(const QString&) override { return {}; }
    QString ChooseImageFile(const QString&, const QString&) override { return {}; }
    void Notice(const QString&, const QString&, int) override {}
    std::optional<PathRecord> EditPaths(const PathRecord&) override { return std::nullopt; }
    std::optional<DialogEnd<DisplaySettings>>
    EditDisplaySettings(const DisplaySettings&,
                        const std::function<void(const DisplaySettings&)>&) override {
        return std::nullopt;
    }
    std::optional<DialogEnd<KeyDialogState>> EditKeys(const KeyDialogState&) override {
        return std::nullopt;
    }
    BookmarkEnd Bookmarks(const BookmarkFields& fields) override {
        BookmarkEnd end;
        end.fields = fields;
        return end;
    }
    std::optional<QString> AskPassword(const QString&) override { return std::nullopt; }
    std::optional<int> AskPageNumber(int, int) override { return std::nullopt; }
    std::optional<int> ChoosePage(const QStringList&, int, Thumbnailer&) override {
        return std::nullopt;
    }
};

void Report(const char* name, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    const double p99 = ms[std::min(ms.size() - 1, std::size_t(double(ms.size()) * 0.99))];
    std::printf("%-34s paints %5zu   max %6.2f ms   p99 %6.2f ms   median %5.2f ms\n", name,
                ms.size(), ms.back(), p99, ms[ms.size() / 2]);
}

// A viewer in the timed window, its settings written first, opened at first.
struct TimedReader {
    TimedReader(const QByteArray& settings, const QString& first) {
        QFile config(ConfigFilePath());
        config.open(QIODevice::WriteOnly | QIODevice::Truncate);
        config.write("[displaysetting]\r\nfit_w=1\r\nscale_value=100\r\nmoreformats=1\r\n" + settings);
        config.close();
        viewer = std::make_unique<Viewer>(host, dialogs);
        host.viewer = viewer.get();
        viewer->InitialUpdate(first);
    }
    TimedHost host;
    NoDialogs dialogs;
    std::unique_ptr<Viewer> viewer;
};

// Reads the book from its first page until the last one has been reached,
// one input every paceMs.
template <typename Input>
void Read(const char* name, const QString& first, const QByteArray& settings, int paceMs,
          Input input) {
    TimedReader reader(settings, first);
    TimedHost& host = reader.host;
    Viewer& viewer = *reader.viewer;
    host.Repaint();
    host.paintsMs.clear();
    // The first input comes a pace after the first page shows, as a reader's does.
    std::this_thread::sleep_for(std::chrono::milliseconds(paceMs));
    const int last = viewer.Reading().Images().LastIndex();
    while (viewer.Reading().Images().CurrentIndex() < last) {
        const auto next = Clock::now() + std::chrono::milliseconds(paceMs);
        host.Begin();
        input(viewer);
        std::this_thread::sleep_until(next);
    }
    Report(name, host.paintsMs);
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const int pages = argc > 1 ? std::max(3, std::atoi(argv[1])) : 30;
    QTemporaryDir book;
    SetSettingsFolder(book.path());
    const QString format = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("jpg");
    std::printf("writing %d A4 scans as %s...\n", pages, qPrintable(format));
    for (int i = 0; i < pages; ++i)
        if (SaveScanPage(i, book.path(), QStringLiteral("p%1").arg(i, 3, 10, QLatin1Char('0')), format).isEmpty())
            return 1;
    const QString first = book.filePath(QStringLiteral("p000.") + format);

    {
        // One page turn's worth of work on the UI thread without prefetch.
        std::vector<double> ms;
        FitParams fit;
        fit.fitWidth = true;
        fit.clientWidth = 1920;
        fit.clientHeight = 1080;
        for (int i = 0; i < 5; ++i) {
            const auto start = Clock::now();
            Image image;
            image.Load(Page(first));
            FitSlotImage(image, 1, fit, nullptr);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        std::sort(ms.begin(), ms.end());
        std::printf("%-34s median %6.2f ms\n", "decode + fit of one page", ms[2]);
    }
    {
        // A fit toggle and the steps of a window drag: rescaled from the held
        // sources, beside what decoding again costs (the slots dropped).
        TimedReader reader("", first);
        TimedHost& host = reader.host;
        Viewer& viewer = *reader.viewer;
        viewer.Reading().ShowImageAt(1, 200); // three slots held
        host.paintsMs.clear();
        for (int i = 0; i < 6; ++i) {
            host.Begin();
            viewer.Run(Cmd::FitScreen); // toggles on and off
        }
        Report("fit toggle, rescaled", host.paintsMs);
        viewer.Run(Cmd::FitUserWidth); // the drag below rescales to the width
        host.paintsMs.clear();
        for (int w = 1900; w > 1500; w -= 40) {
            host.Begin();
            host.canvas = QImage(w, 1080, QImage::Format_RGB32);
            viewer.Resized(host.canvas.size(), 1.0);
            host.Repaint();
        }
        Report("window drag step, narrower", host.paintsMs);
        host.paintsMs.clear();
        for (int w = 1540; w <= 1920; w += 40) {
            host.Begin();
            host.canvas = QImage(w, 1080, QImage::Format_RGB32);
            viewer.Resized(host.canvas.size(), 1.0);
            host.Repaint();
        }
        Report("window drag step, wider", host.paintsMs);
        host.paintsMs.clear();
        for (int i = 0; i < 6; ++i) {
            host.Begin();
            viewer.Reading().DropSlots();
            viewer.Reading().Redraw();
        }
        Report("the same paint decoding again", host.paintsMs);
    }
    // The step slider ticks so that a window height passes in "timer" ms:
    // 500 * 100 / 1080 = 46 ms a tick.
    Read("step auto slider (100 px / 46 ms)", first, "srcollstep=100\r\ntimer=500\r\n", 46,
         [](Viewer& v) { v.ScrollDown(); });
    // A held Down key repeats about 30 times a second.
    Read("Down key, smooth off (100 px)", first, "srcollstep=100\r\n", 33,
         [](Viewer& v) { v.ScrollDown(); });
    Read("Page Down, smooth on", first, "bSmoothShift=1\r\n", 150, [](Viewer& v) { v.PageDown(); });
    // A reader who turns a page every two seconds.
    Read("Right key, a page every 2 s", first, "", 2000, [](Viewer& v) { v.Reading().NextImage(); });
    return 0;
}
