// Starts a command and reports how long it takes until the screen pixel at
// (x, y) shows a page's paper colour: process start to first page on screen.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QThread>

#include <cstdio>

namespace {

// The generated page is a warm paper tone; window chrome is grey or black.
// A 9x9 average evens out the paper's noise.
bool IsPaper(QScreen* screen, int x, int y) {
    const QImage block = screen->grabWindow(0, x - 4, y - 4, 9, 9).toImage();
    long r = 0, g = 0, b = 0;
    for (int j = 0; j < block.height(); ++j) {
        for (int i = 0; i < block.width(); ++i) {
            const QRgb c = block.pixel(i, j);
            r += qRed(c), g += qGreen(c), b += qBlue(c);
        }
    }
    const long n = long(block.width()) * block.height();
    if (n == 0) return false;
    r /= n, g /= n, b /= n;
    return r > 170 && g > 150 && b < r - 20;
}

// With PROBE_CHANGES set: runs the command (keys going in) and watches a
// column of 200 pixels from (x, y) down for every change on screen, until
// nothing changed for PROBE_QUIET_MS (1500 by default) after the command
// ended, or PROBE_WATCH_MS (30000) passed. Prints the first change, the
// longest time between two changes and the last change, in ms from the
// command's start. With PROBE_EVERY set, each change's time goes to stderr
// as well, one a line, to see where a gap falls.
int WatchChanges(QScreen* screen, int x, int y, const QStringList& command) {
    const auto setting = [](const char* name, int fallback) {
        bool ok = false;
        const int value = qEnvironmentVariableIntValue(name, &ok);
        return ok && value > 0 ? value : fallback;
    };
    const qint64 quiet = setting("PROBE_QUIET_MS", 1500), watch = setting("PROBE_WATCH_MS", 30000);
    const auto grab = [&] { return screen->grabWindow(0, x, y, 1, 200).toImage(); };
    QImage last = grab();
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    process.start(command.first(), command.mid(1));
    qint64 first = -1, previous = -1, longest = 0, ended = -1;
    const bool every = qEnvironmentVariableIsSet("PROBE_EVERY");
    while (clock.elapsed() < watch) {
        const QImage now = grab();
        const qint64 at = clock.elapsed();
        if (now != last) {
            if (first < 0) first = at;
            if (every) std::fprintf(stderr, "%lld\n", static_cast<long long>(at));
            if (previous >= 0) longest = qMax(longest, at - previous);
            previous = at;
            last = now;
        }
        if (ended < 0 && process.state() == QProcess::NotRunning) ended = at;
        if (ended >= 0 && at - qMax(ended, previous) > quiet) break;
        QThread::usleep(500);
    }
    if (first < 0) return 1;
    std::printf("%lld %lld %lld\n", static_cast<long long>(first),
                static_cast<long long>(longest), static_cast<long long>(previous));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5 || args[3] != QLatin1String("--")) {
        std::fprintf(stderr, "usage: %s X Y -- COMMAND [ARGS...]\n", argv[0]);
        return 2;
    }
    const int x = args[1].toInt(), y = args[2].toInt();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (qEnvironmentVariableIsSet("PROBE_CHANGES")) return WatchChanges(screen, x, y, args.mid(4));
    // The previous run's window may take a moment to go.
    for (QElapsedTimer wait; IsPaper(screen, x, y);) {
        if (!wait.isValid()) wait.start();
        if (wait.elapsed() > 5000) {
            std::fprintf(stderr, "the screen still shows paper at %d,%d\n", x, y);
            return 2;
        }
        QThread::msleep(20);
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    process.start(args[4], args.mid(5));
    int result = 1;
    while (clock.elapsed() < 30000) {
        if (IsPaper(screen, x, y)) {
            std::printf("%lld\n", static_cast<long long>(clock.elapsed()));
            result = 0;
            break;
        }
        QThread::msleep(2);
    }
    process.terminate();
    if (!process.waitForFinished(3000)) process.kill();
    process.waitForFinished(1000);
    return result;
}
